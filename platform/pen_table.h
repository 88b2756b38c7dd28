// The pens of a drawing context that keeps them itself, by GDI's rules: the default pen
// (id 0) is selected at the start; new pens get the ids 1, 2, ...; selecting a pen that is
// not there changes nothing; neither the default pen nor the selected one can be deleted.
#pragma once

#include <map>
#include <utility>

#include "platform/drawing.h"

namespace plat {

template <class Pen>
class PenTable {
public:
    explicit PenTable(Pen defaultPen) { pens_.emplace(kDefaultPen, std::move(defaultPen)); }

    // Returns the new pen's id.
    PenId Add(Pen pen) {
        const PenId id = next_++;
        pens_.emplace(id, std::move(pen));
        return id;
    }
    // Returns the pen selected before.
    PenId Select(PenId pen) {
        const PenId previous = selected_;
        if (pens_.contains(pen)) {
            selected_ = pen;
        }
        return previous;
    }
    void Delete(PenId pen) {
        if (pen != kDefaultPen && pen != selected_) {
            pens_.erase(pen);
        }
    }
    const Pen& Selected() const { return pens_.at(selected_); }

private:
    std::map<PenId, Pen> pens_;
    PenId selected_ = kDefaultPen;
    PenId next_ = kDefaultPen + 1;
};

}  // namespace plat
