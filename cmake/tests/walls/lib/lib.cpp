/*
 * Doubles an int; the product must fit in int.
 */
#include "lib/lib.h"

#include <string>

int Twice(int n) {
    return 2 * n;
}
