// What screen readers are told about the window's own controls, through
// accessible interfaces of our own:
// - a numeric field is a spin button whose value, minimum and maximum are the
//   field's, and whose text is read and edited as its edit box's is (the edit
//   box and the arrow buttons are its children);
// - a caption panel is a panel named by its role and its caption, so that a
//   new caption is a change of name, which screen readers announce;
// - a picture is a graphic with a name and a description of what it shows;
// - a drop-down list is named by its role ("Fluid"), its chosen entry is its
//   value. Qt's own interface for a combo box gives the chosen entry as the
//   name on Linux, whatever name the list was given.
// The interfaces are installed once, before the first is asked for.
#pragma once

void InstallAccessibleControls();
