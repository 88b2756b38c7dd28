#include "platform/printing.h"

namespace plat {

bool PrintDialog::DoModal() {
    // Nothing chosen for one printout is offered to the next.
    printer_.reset();
    const bool chosen = chooser_.Choose(flags_, options_, printer_);
    if (!chosen || (flags_ & kPdReturnDc) == 0) {
        printer_.reset();
    }
    return chosen;
}

}  // namespace plat
