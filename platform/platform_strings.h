// The ids of the texts that the platform shows of its own, which a program gives in its
// resource script's string table, in its own language; the platform has English texts for
// any it lacks. Plain #defines of numbers and no include guard, so that resource scripts
// include this file as they include resource.h; a repeated #define of the same value is
// harmless to both compilers.

// The caption of the message boxes over a dialog: the program's name.
#define IDS_PLAT_MESSAGE_TITLE 0xE000
// The data exchange's messages for a field that fails: not an integer; an integer outside
// its range, %1 the least value and %2 the greatest.
#define IDS_PLAT_NOT_AN_INTEGER 0xE001
#define IDS_PLAT_INTEGER_RANGE 0xE002
// The items that a platform without a system menu of the window system's puts first into
// the dialog's own (Linux); "&" marks the letter that chooses the item in the open menu.
#define IDS_PLAT_MINIMIZE 0xE003
#define IDS_PLAT_CLOSE 0xE004
