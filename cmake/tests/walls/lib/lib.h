// A library of the small tree.
#pragma once

int Twice(int n);
