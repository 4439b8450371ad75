// "Append Results to file" in a browser. Where the browser lets the page
// write a file the user picked (the File System Access API), each append
// adds a whole block at that file's end: the write goes to a copy that
// replaces the file only when it is closed, so a block is whole or absent.
// Elsewhere the blocks are kept in the browser's storage, one setItem per
// append (whole or not at all), under a lock between the page's tabs, and
// "Download SprayResults.txt" gives the file.

import { downloadFile } from './shared.js';

const StoreKey = 'spraycool.SprayResults.txt';

export function storedBlocks() {
  return localStorage.getItem(StoreKey) ?? '';
}

async function underLock(work) {
  if (navigator.locks) return navigator.locks.request(StoreKey, work);
  return work();
}

export function canPickFile() {
  return typeof window.showSaveFilePicker === 'function';
}

export class ResultsFile {
  constructor(fileName) {
    this.fileName = fileName;
    this.handle = null;
  }

  // Appends one block; throws with a message for the error box.
  async append(block) {
    if (canPickFile()) {
      if (!this.handle) {
        this.handle = await window.showSaveFilePicker({
          suggestedName: this.fileName,
          types: [{ description: 'Text file', accept: { 'text/plain': ['.txt'] } }],
        });
      }
      await underLock(async () => {
        const file = await this.handle.getFile();
        const writable = await this.handle.createWritable({ keepExistingData: true });
        try {
          await writable.seek(file.size);
          await writable.write(new Blob([block], { type: 'text/plain' }));
          await writable.close();
        } catch (error) {
          await writable.abort().catch(() => {});
          throw error;
        }
      });
      return 'file';
    }
    await underLock(async () => {
      localStorage.setItem(StoreKey, storedBlocks() + block);
    });
    return 'storage';
  }

  download() {
    downloadFile(new Blob([storedBlocks()], { type: 'text/plain' }), this.fileName);
  }
}
