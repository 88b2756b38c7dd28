// Another library of the small tree.
#pragma once

int Zero();
