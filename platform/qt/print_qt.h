// Inside the Qt backend: the printer that a print command starts from, and the printer
// context on the one chosen, shared by the system's print dialog and by the stand-ins that
// tests put in its place.
#pragma once

#include <memory>

#include <QPrinter>

#include "platform/printing.h"

namespace plat::qt {

// Returns a fresh printer at Qt's high resolution that offers the options' copies, pages and
// file, so that nothing chosen for one printout is offered to the next. The file is the
// options' one in the current folder, whichever printer the system offers first.
std::unique_ptr<QPrinter> NewPrinter(const PrintOptions& options);

// Returns the printer context on a chosen printer.
std::unique_ptr<PrinterContext> PrinterContextOn(std::unique_ptr<QPrinter> printer);

}  // namespace plat::qt
