// What tests may reach behind the neutral dialog and printing interfaces of the Qt backend:
// the widgets of a running dialog, the chart control's backing image, and a printer chooser
// that stands in for the print dialog. The programs do not link it.
#pragma once

#include <functional>

#include <QImage>

#include "platform/printing.h"

class QPrinter;
class QWidget;

namespace plat {
class Dialog;
}

namespace plat::qt {

// Returns the dialog's window while DoModal runs, or null. Its context menu (a QMenu child
// named "systemMenu") stands in for the system menu; triggering one of its actions chooses
// that item.
QWidget* DialogWidget(const plat::Dialog& dialog);

// Returns the first control with the id while the dialog runs (a QLineEdit, QPushButton or
// QLabel, or the chart's own widget for a white rectangle), or null.
QWidget* ControlWidget(const plat::Dialog& dialog, int id);

// Returns a copy of what the control shows, for a control drawn on through a drawing
// context (the chart frame's client area); a null image for any other control.
QImage ControlImage(const plat::Dialog& dialog, int id);

// Stands in for the print dialog: the factory gets the fresh QPrinter that the dialog
// would have shown, configures it (PDF output to a file, a resolution) and returns true for
// OK.
class PrinterFactory final : public PrinterChooser {
public:
    explicit PrinterFactory(std::function<bool(QPrinter&)> factory)
        : factory_(std::move(factory)) {}

    bool Choose(std::uint32_t flags, PrintOptions& options,
                std::unique_ptr<PrinterContext>& printer) override;

private:
    std::function<bool(QPrinter&)> factory_;
};

}  // namespace plat::qt
