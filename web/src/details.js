// "Details": the report, Copy, "Append Results to file" and the download.
import { $, copied, settings, showFault } from './shared.js';
import { ResultsFile, canPickFile, storedBlocks } from './results.js';
import { evaluate } from './userInput.js';

export const details = {
  setUp(core) {
    this.core = core;
    this.file = new ResultsFile(core.constants().resultsFileName);
    $('appendResultsButton').addEventListener('click', () => this.append());
    $('copyReportButton').addEventListener('click', () => copied($('copyReportButton'), $('reportBox').value));
    $('downloadResultsButton').addEventListener('click', () => this.file.download());
    this.showStore();
  },

  // Printed, the report is the whole text in its fixed layout, not the
  // box's visible part.
  printView(printed) {
    $('reportPrint').textContent = printed ? $('reportBox').value : '';
  },

  // The note under the buttons: where appends go, or where the last one went
  // (`where`, as ResultsFile.append says it).
  showStore(where) {
    const kept = storedBlocks();
    const blocks = (kept.match(/\f\r\n/g) || []).length;
    $('downloadResultsButton').hidden = canPickFile() && blocks === 0;
    const stored = `This browser keeps the appended results (${blocks} so far); "Download SprayResults.txt" gives the file.`;
    if (where === 'file') $('resultsNote').textContent = `The results were appended to the file ${this.file.handle.name}.`;
    else if (where === 'storage') $('resultsNote').textContent = `The results were appended to this browser's SprayResults.txt. ${stored}`;
    else $('resultsNote').textContent = canPickFile() ? 'Appends go to the file you choose at the first append.' : stored;
  },

  async append() {
    const block = evaluate.session.report('file', settings);
    $('appendResultsButton').disabled = true;
    let where;
    try {
      where = await this.file.append(block);
      evaluate.setAppendEnabled(false);
      // Completed appends, counted for whoever waits on one (the tests).
      const button = $('appendResultsButton');
      button.dataset.appended = String(Number(button.dataset.appended || 0) + 1);
    } catch (error) {
      evaluate.setAppendEnabled(evaluate.appendEnabled);
      if (error && error.name === 'AbortError') return; // the user closed the file picker
      showFault(error.message || String(error));
    }
    this.showStore(where);
  },
};
