// Printing the chart on one landscape page of the system's default printer.
#pragma once

#include <stdexcept>

class QPrinter;
class SprayChart;

// A print that did not reach the printer; the text names the cause.
class PrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Prints the chart as it is at this moment on the default printer of the
// print service, without a dialog: one landscape page, job title "Chart1", the
// chart stretched over the page less margins of 15 % of its width and height.
// Throws PrintError, with the job abandoned, when no default printer is set
// up, the printer does not accept jobs, or the job cannot start.
void PrintChart(SprayChart& chart);

// The same on a given printer. The printer's orientation is set to landscape
// for the job and put back afterwards, also when printing fails; the job
// title, the single copy and the full-page mode it sets for the job stay set.
void PrintChart(SprayChart& chart, QPrinter& printer);
