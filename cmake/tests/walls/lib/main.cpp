/*
 * Exits with 0, the double of Zero(), using both libraries.
 */
#include "lib/lib.h"
#include "other/other.h"

int main() {
    return Twice(Zero());
}
