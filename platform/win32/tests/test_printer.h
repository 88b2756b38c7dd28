// A PostScript printer for the tests, installed into the Wine prefix on first use: Wine's
// PostScript driver with a 600-dpi A4 description, printing to the port FILE:, made the
// default printer, so that the print dialog offers it.
#pragma once

#include <string>

namespace plat::win32::testing {

inline constexpr wchar_t kTestPrinterName[] = L"Kalvinty Test Printer";

// Installs the printer unless it is there; returns an empty text or what went wrong.
std::string InstallTestPrinter();

}  // namespace plat::win32::testing
