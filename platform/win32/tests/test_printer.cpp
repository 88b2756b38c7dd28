/*
 * Sets up the test printer in the order the spooler needs: the description file is copied into the
 * driver directory, the driver that names it is registered, and the printer that names the driver
 * is added. InstallTestPrinter does this under a named mutex, and only if the printer cannot be
 * opened. Each failure comes back as text with the system's error code; an empty text means
 * success.
 */
#include "test_printer.h"

#include "platform/win32/windows_api.h"

#include <winspool.h>

namespace plat::win32::testing {

namespace {

constexpr wchar_t kDriverName[] = L"Wine PostScript Driver";
constexpr wchar_t kEnvironment[] = L"Windows NT x86";
constexpr wchar_t kPpdName[] = L"kalvinty_test.ppd";

// Call it straight after the failing function, before another call replaces the last error.
std::string Failure(const char* what) {
    return std::string(what) + " failed with error " + std::to_string(GetLastError());
}

bool PrinterExists() {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(kTestPrinterName), &printer, nullptr)) {
        return false;
    }
    ClosePrinter(printer);
    return true;
}

std::string Install() {
    wchar_t driverDirectory[MAX_PATH];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, const_cast<wchar_t*>(kEnvironment), 1,
                                    reinterpret_cast<BYTE*>(driverDirectory),
                                    sizeof driverDirectory, &needed)) {
        return Failure("GetPrinterDriverDirectoryW");
    }
    const std::wstring ppd = std::wstring(driverDirectory) + L"\\" + kPpdName;
    // FALSE lets the copy overwrite a file left by an earlier run.
    if (!CopyFileW(KALVINTY_TEST_PPD, ppd.c_str(), FALSE)) {
        return Failure("CopyFileW of the printer description");
    }

    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(kDriverName);
    driver.pEnvironment = const_cast<wchar_t*>(kEnvironment);
    driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    // A bare name, the same one under which the file was just copied into the driver directory.
    driver.pDataFile = const_cast<wchar_t*>(kPpdName);
    driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    // A driver already there is accepted, so a run that stopped between driver and printer can be
    // completed by the next.
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES) &&
        GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
        return Failure("AddPrinterDriverExW");
    }

    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<wchar_t*>(kTestPrinterName);
    info.pPortName = const_cast<wchar_t*>(L"FILE:");
    // Must equal the pName registered above, as the printer finds its driver by name.
    info.pDriverName = const_cast<wchar_t*>(kDriverName);
    info.pPrintProcessor = const_cast<wchar_t*>(L"winprint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    const HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (printer == nullptr) {
        return Failure("AddPrinterW");
    }
    ClosePrinter(printer);
    return {};
}

}  // namespace

std::string InstallTestPrinter() {
    // Test programs run side by side in one prefix; one of them installs.
    const HANDLE lock = CreateMutexW(nullptr, FALSE, L"Kalvinty.TestPrinter");
    // Held from the check to the end of the installation, so a second process waits and then finds
    // the printer.
    WaitForSingleObject(lock, INFINITE);
    std::string error = PrinterExists() ? std::string() : Install();
    // Done for an existing printer too, since the default may have changed since.
    if (error.empty() && !SetDefaultPrinterW(kTestPrinterName)) {
        error = Failure("SetDefaultPrinterW");
    }
    ReleaseMutex(lock);
    CloseHandle(lock);
    return error;
}

}  // namespace plat::win32::testing
