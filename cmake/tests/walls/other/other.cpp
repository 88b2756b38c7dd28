/*
 * Supplies the constant 0 that main passes to Twice.
 */
#include "other/other.h"

int Zero() {
    return 0;
}
