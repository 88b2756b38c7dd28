// The main dialog. Values travel between the members and the fields only through the data
// exchange; each command transfers from the fields, counts, and shows every member again.
// The chart is drawn straight into the chart control, both when the dialog paints and at
// the end of each command, so it appears without waiting for the next repaint.
#include "ui/kalvintyDlg.h"

#include <cstdio>
#include <string_view>
#include <variant>

#include "model/calendar.h"
#include "model/page.h"
#include "store/birth_data.h"
#include "ui/chart.h"

namespace {

constexpr std::uint32_t kPrintFlags = plat::kPdAllPages | plat::kPdNoSelection |
                                      plat::kPdNoPageNums | plat::kPdReturnDc |
                                      plat::kPdUseDevModeCopies | plat::kPdHidePrintToFile;

constexpr unsigned kSysCommandMask = 0xFFF0;

// What a printer that writes a file writes, beside the birth data.
constexpr std::string_view kPrintFileName = "Kalvinty.pdf";

// Returns a date as the fields show it: DD.MM.YYYY.
std::string DateText(std::int32_t day, std::int32_t month, std::int32_t year) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%d", static_cast<int>(day), static_cast<int>(month),
                  static_cast<int>(year));
    return text;
}

std::string NoSuchDateMessage(std::int32_t day, std::int32_t month, std::int32_t year) {
    return "Nie ma takiej daty: " + DateText(day, month, year) + ".";
}

// The fields and the chart with the string that names each for screen readers.
struct AccessibleName {
    int control;
    int text;
};
constexpr AccessibleName kAccessibleNames[] = {
    {IDC_BIRTH_DAY, IDS_NAME_BIRTH_DAY},
    {IDC_BIRTH_MONTH, IDS_NAME_BIRTH_MONTH},
    {IDC_BIRTH_YEAR, IDS_NAME_BIRTH_YEAR},
    {IDC_HOUR, IDS_NAME_HOUR},
    {IDC_DAY, IDS_NAME_DAY},
    {IDC_MONTH, IDS_NAME_MONTH},
    {IDC_YEAR, IDS_NAME_YEAR},
    {IDC_LIFE_DAYS, IDS_NAME_LIFE_DAYS},
    {IDC_NAME, IDS_NAME_NAME},
    {IDC_CHART, IDS_NAME_CHART},
};

}  // namespace

CKalvintyDlg::CKalvintyDlg(plat::Dialog* parent, plat::PrinterChooser& printers)
    : plat::Dialog(IDD_KALVINTY_DIALOG, parent),
      m_printers(printers),
      m_hIcon(plat::LoadIconResource(IDR_MAINFRAME)) {}

const plat::MessageMap& CKalvintyDlg::GetMessageMap() const {
    static constexpr plat::MessageEntry kEntries[] = {
        plat::msg::SysCommand<&CKalvintyDlg::OnSysCommand>(),
        plat::msg::Paint<&CKalvintyDlg::OnPaint>(),
        plat::msg::QueryDragIcon<&CKalvintyDlg::OnQueryDragIcon>(),
        plat::msg::Command<&CKalvintyDlg::OnCompute>(IDC_COMPUTE),
        plat::msg::Command<&CKalvintyDlg::OnPrint>(IDC_PRINT),
        plat::msg::Destroy<&CKalvintyDlg::OnDestroy>(),
        plat::msg::Command<&CKalvintyDlg::OnAbout>(IDC_ABOUT),
    };
    static constexpr plat::MessageMap kMap{&plat::Dialog::BaseMessageMap, kEntries};
    return kMap;
}

void CKalvintyDlg::DoDataExchange(plat::DataExchange& dx) {
    plat::Dialog::DoDataExchange(dx);
    dx.Control(IDC_CHART, m_chart);
    dx.Text(IDC_BIRTH_DAY, m_birthDay);
    dx.MinMax(m_birthDay, 1, 31);
    dx.Text(IDC_BIRTH_MONTH, m_birthMonth);
    dx.MinMax(m_birthMonth, 1, 12);
    dx.Text(IDC_BIRTH_YEAR, m_birthYear);
    dx.Text(IDC_DAY, m_day);
    dx.MinMax(m_day, 1, 31);
    dx.Text(IDC_MONTH, m_month);
    dx.MinMax(m_month, 1, 12);
    dx.Text(IDC_YEAR, m_year);
    dx.Text(IDC_HOUR, m_hour);
    dx.MinMax(m_hour, 0, 24);
    dx.Text(IDC_LIFE_DAYS, m_lifeDays);
    dx.Text(IDC_NAME, m_name);
}

bool CKalvintyDlg::OnInitDialog() {
    plat::Dialog::OnInitDialog();

    if (plat::Menu* menu = GetSystemMenu()) {
        const std::string about = plat::LoadResourceString(IDS_ABOUTBOX);
        if (!about.empty()) {
            menu->AppendSeparator();
            menu->AppendItem(IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    for (const AccessibleName& name : kAccessibleNames) {
        SetItemAccessibleName(name.control, plat::LoadResourceString(name.text));
    }
    DescribeChart();

    kalvinty::BirthData birth{m_birthDay, m_birthMonth, m_birthYear, m_hour};
    kalvinty::LoadBirthData(birth);
    m_birthDay = birth.day;
    m_birthMonth = birth.month;
    m_birthYear = birth.year;
    m_hour = birth.hour;

    if (const auto today = kalvinty::LocalToday()) {
        m_day = today->day;
        m_month = today->month;
        m_year = today->year;
    }

    UpdateData(false);
    return true;
}

void CKalvintyDlg::OnSysCommand(unsigned id) {
    if ((id & kSysCommandMask) == IDM_ABOUTBOX) {
        OnAbout();
    } else {
        DefaultSysCommand(id);
    }
}

void CKalvintyDlg::OnPaint() {
    if (IsIconic()) {
        PaintMinimized();
        return;
    }
    DefaultPaint();

    const std::unique_ptr<plat::DrawContext> dc = m_chart.GetDC();
    if (!dc) {
        return;
    }
    const plat::Rect client = m_chart.GetClientRect();
    m_screenFrame = kalvinty::chart::ScreenFrame(client);
    m_chartMeasured = true;
    if (!m_curvesReady) {
        return;
    }
    // A count of dates that do not exist has no chart: blank out the last one instead.
    if (!m_lifeDays) {
        dc->FillRect(client, plat::kWhite);
        return;
    }
    kalvinty::chart::DrawScreenChart(*dc, client, m_targetSerial, m_curves);
}

void CKalvintyDlg::PaintMinimized() {
    const std::unique_ptr<plat::DrawContext> dc = BeginPaint();
    SendIconEraseBackground(*dc);
    const plat::Size icon = plat::IconMetrics();
    const plat::Rect rect = GetClientRect();
    const std::int32_t x = (rect.Width() - icon.cx + 1) / 2;
    const std::int32_t y = (rect.Height() - icon.cy + 1) / 2;
    dc->DrawIcon(x, y, m_hIcon);
}

plat::Icon CKalvintyDlg::OnQueryDragIcon() {
    return m_hIcon;
}

bool CKalvintyDlg::RunLifeDayOperation() {
    // A field that fails has shown its message; the count goes on with the members as
    // they stand.
    UpdateData(true);
    const kalvinty::LifeDayCount counted = kalvinty::ComputeLifeDays(
        m_birthDay, m_birthMonth, m_birthYear, m_hour, m_day, m_month, m_year);
    const auto* days = std::get_if<kalvinty::LifeDays>(&counted);
    m_lifeDays.reset();
    if (days) {
        m_lifeDays = days->count;
        m_targetSerial = days->targetSerial;
    }
    UpdateData(false);
    if (days) {
        return true;
    }
    if (std::get<kalvinty::MissingDate>(counted) == kalvinty::MissingDate::Birth) {
        ShowMessage(NoSuchDateMessage(m_birthDay, m_birthMonth, m_birthYear));
        FocusItem(IDC_BIRTH_DAY);
    } else {
        ShowMessage(NoSuchDateMessage(m_day, m_month, m_year));
        FocusItem(IDC_DAY);
    }
    return false;
}

void CKalvintyDlg::OnCompute() {
    // The frame is known only once the dialog has painted.
    if (!m_chartMeasured) {
        return;
    }
    if (RunLifeDayOperation()) {
        kalvinty::SampleCurves(*m_lifeDays, m_screenFrame, kalvinty::ChartVariant::Screen,
                               m_curves);
        m_curvesReady = true;
    }
    DescribeChart();
    OnPaint();
}

void CKalvintyDlg::DescribeChart() {
    // As OnPaint draws: nothing before the first count, nor for dates that do not exist.
    std::string description = plat::LoadResourceString(IDS_CHART_EMPTY);
    if (m_curvesReady && m_lifeDays) {
        description =
            plat::WithArguments(plat::LoadResourceString(IDS_CHART_SHOWN),
                                {std::to_string(*m_lifeDays), DateText(m_day, m_month, m_year)});
    }
    SetItemAccessibleDescription(IDC_CHART, description);
}

void CKalvintyDlg::OnPrint() {
    plat::PrintDialog dialog(kPrintFlags, m_printers);
    dialog.Options().copies = 1;
    dialog.Options().maxPage = 1;
    dialog.Options().minPage = 1;
    dialog.Options().fileName = kPrintFileName;
    if (!dialog.DoModal()) {
        return;
    }
    std::unique_ptr<plat::PrinterContext> printer = dialog.TakePrinterContext();
    if (!printer) {
        return;
    }
    const kalvinty::PageUnits units =
        kalvinty::PageUnitsFor(printer->DotsPerInchX(), printer->DotsPerInchY());
    if (!RunLifeDayOperation()) {
        OnPaint();
        return;
    }
    kalvinty::SampleCurves(*m_lifeDays, kalvinty::PageFrame(units), kalvinty::ChartVariant::Page,
                           m_curves);
    PrintPage(*printer, units);
    printer.reset();

    // Puts the screen's coordinates back into the curves and redraws the screen chart.
    OnCompute();
}

void CKalvintyDlg::PrintPage(plat::PrinterContext& printer, kalvinty::PageUnits units) {
    const std::string header =
        kalvinty::chart::PageHeader(m_day, m_month, m_year, m_name, *m_lifeDays);
    printer.BeginDocument("Kalvinty");
    printer.BeginPage();
    kalvinty::chart::DrawPage(printer, units, header, m_targetSerial, m_curves);
    printer.EndPage();
    printer.EndDocument();
}

void CKalvintyDlg::OnDestroy() {
    DefaultDestroy();
    kalvinty::SaveBirthData({m_birthDay, m_birthMonth, m_birthYear, m_hour});
}

void CKalvintyDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

CAboutDlg::CAboutDlg() : plat::Dialog(IDD_ABOUTBOX) {}
