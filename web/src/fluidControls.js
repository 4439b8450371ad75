// Fluid files: "Load fluid file…" beside the fluid list adds a fluid and
// selects it; the files are kept in the browser and loaded again at the
// next opening; "Forget loaded fluids" removes them.
import { $, showFault, showMessage } from './shared.js';
import { forgetFluidFiles, storedFluidFiles } from './fluidfiles.js';
import { evaluate } from './userInput.js';
import { design } from './design.js';
import { forgetStudy } from './study.js';

export const fluidControls = {
  setUp(fluidFiles) {
    this.fluidFiles = fluidFiles;
    const input = $('fluidFileInput');
    $('loadFluidButton').addEventListener('click', () => input.click());
    input.addEventListener('change', async () => {
      const file = input.files[0];
      input.value = '';
      if (!file) return;
      try {
        await this.load(file);
      } catch (error) {
        showFault(error.message || String(error));
      }
      // Every change handled, shown or refused, for whoever waits on one (the tests).
      const button = $('loadFluidButton');
      button.dataset.loads = String(Number(button.dataset.loads || 0) + 1);
    });
    $('forgetFluidsButton').addEventListener('click', () => {
      forgetFluidFiles();
      forgetStudy();
      location.reload();
    });
    this.showForget();
  },

  showForget() {
    $('forgetFluidsButton').hidden = this.fluidFiles.loaded.length === 0 && storedFluidFiles().length === 0;
  },

  // Adds the fluid of a file (bytes or text) to the list and the Design tab
  // and selects it; a refused file throws with the core's message and
  // changes nothing. The warnings are shown once, here.
  add(data, fileName) {
    const added = this.fluidFiles.add(data, fileName);
    this.shown(added);
    return added;
  },

  async load(file) {
    this.shown(await this.fluidFiles.addFile(file));
  },

  shown(added) {
    if (added.isNew) {
      const fluid = { number: added.number, shortName: added.shortName, displayName: added.displayName };
      evaluate.addFluid(fluid);
      design.fluidAdded(fluid, this.fluidFiles.loaded[this.fluidFiles.loaded.length - 1]);
    }
    evaluate.selectFluid(added.number);
    this.showForget();
    const notes = [...added.warnings];
    if (!added.kept) notes.push(`${added.displayName} is loaded for this visit only: the browser's storage has no room to keep its file.`);
    if (notes.length) showMessage(notes.join('\n'));
  },
};
