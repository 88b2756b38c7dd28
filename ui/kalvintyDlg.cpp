// The main dialog. Values travel between the members and the fields only through the data
// exchange; each command transfers from the fields, counts, and shows every member again.
// The chart is drawn straight into the chart control, both when the dialog paints and at
// the end of each command, so it appears without waiting for the next repaint, at the
// resolution of the screen the control is on. The birth
// data is loaded at the start and saved once at the end, whether the dialog closes or the
// session ends; a file that gave nothing at the start is kept until the user has given all
// four values, and a save that loses data is told.
#include "ui/kalvintyDlg.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <variant>

#include "chart/chart.h"
#include "chart/texts.h"
#include "model/calendar.h"
#include "model/page.h"
#include "store/birth_data.h"
#include "store/safe_file.h"

namespace {

// The printout is a single page, so the choices of a selection and of page numbers are switched
// off. kPdReturnDc asks for the drawing context that OnPrint then takes from the dialog.
constexpr std::uint32_t kPrintFlags = plat::kPdAllPages | plat::kPdNoSelection |
                                      plat::kPdNoPageNums | plat::kPdReturnDc |
                                      plat::kPdUseDevModeCopies | plat::kPdHidePrintToFile;

// The system may use the low four bits of a system command's id for itself, so they are cleared
// before the comparison: 0xF063 becomes 0xF060. IDM_ABOUTBOX therefore has to have those bits zero
// to be recognised.
constexpr unsigned kSysCommandMask = 0xFFF0;

// What a printer that writes a file writes, beside the birth data.
constexpr std::string_view kPrintFileName = "Kalvinty.pdf";

// Returns a date as the fields show it: DD.MM.YYYY.
std::string DateText(const kalvinty::CalendarDate& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%d", static_cast<int>(date.day),
                  static_cast<int>(date.month), static_cast<int>(date.year));
    return text;
}

std::string NoSuchDateMessage(const kalvinty::CalendarDate& date) {
    return "Nie ma takiej daty: " + DateText(date) + ".";
}

// Returns what a save that failed for the cause says, with the file's name.
std::string UnsavedMessage(kalvinty::files::FailureCause cause) {
    int text = IDS_SAVE_ERROR;
    switch (cause) {
        case kalvinty::files::FailureCause::NoSpace:
            text = IDS_SAVE_NO_SPACE;
            break;
        case kalvinty::files::FailureCause::InUse:
            text = IDS_SAVE_IN_USE;
            break;
        case kalvinty::files::FailureCause::NotPermitted:
        case kalvinty::files::FailureCause::WriteError:
            break;
    }
    return plat::WithArguments(plat::LoadResourceString(text), {kalvinty::kBirthDataFileName});
}

// The fields and the chart with the string that names each for screen readers.
struct AccessibleName {
    int control;
    int text;
};
// OnInitDialog walks this table, so a new field gets its spoken name by an entry here and needs no
// further code.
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

// The chooser is kept by reference and used at each printout, so it must outlive the dialog.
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
        plat::msg::EndSession<&CKalvintyDlg::OnEndSession>(),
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
    // The hour is the last birth value the transfer takes: stored, it completes the four,
    // whatever its range check then says.
    if (dx.saving() && !dx.failed()) {
        m_birthTaken = true;
    }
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
    m_found = kalvinty::LoadBirthData(birth);
    m_loaded = birth;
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
    const auto scale = kalvinty::chart::Scale::OfDotsPerInch(m_chart.DotsPerInch());
    const kalvinty::ChartFrame frame = kalvinty::chart::ScreenFrame(client, scale);
    // The frame changes only with the screen's scale (a window moved to a screen of another
    // resolution): the curves of the count shown are sampled again for it.
    const bool frameChanged = frame != m_screenFrame;
    m_screenFrame = frame;
    m_chartMeasured = true;
    if (!m_curvesReady) {
        return;
    }
    // A count of dates that do not exist has no chart: blank out the last one instead.
    if (!m_lifeDays) {
        dc->FillRect(client, plat::kWhite);
        return;
    }
    if (frameChanged) {
        kalvinty::SampleCurves(*m_lifeDays, m_screenFrame, kalvinty::ChartVariant::Screen,
                               m_curves);
    }
    kalvinty::chart::DrawScreenChart(*dc, client, m_targetSerial, m_curves, scale);
}

void CKalvintyDlg::PaintMinimized() {
    const std::unique_ptr<plat::DrawContext> dc = BeginPaint();
    SendIconEraseBackground(*dc);
    const plat::Size icon = plat::IconMetrics();
    const plat::Rect rect = GetClientRect();
    // The added 1 rounds an odd gap up: a width of 37 and an icon of 32 give (37 - 32 + 1) / 2 =
    // 3, while a width of 36 gives 2.
    const std::int32_t x = (rect.Width() - icon.cx + 1) / 2;
    const std::int32_t y = (rect.Height() - icon.cy + 1) / 2;
    dc->DrawIcon(x, y, m_hIcon);
}

plat::Icon CKalvintyDlg::OnQueryDragIcon() {
    return m_hIcon;
}

kalvinty::Birth CKalvintyDlg::Birth() const {
    return {{.day = m_birthDay, .month = m_birthMonth, .year = m_birthYear}, m_hour};
}

kalvinty::CalendarDate CKalvintyDlg::Target() const {
    return {.day = m_day, .month = m_month, .year = m_year};
}

bool CKalvintyDlg::RunLifeDayOperation() {
    // A field that fails has shown its message; the count goes on with the members as
    // they stand.
    UpdateData(true);
    const kalvinty::LifeDayCount counted = kalvinty::ComputeLifeDays(Birth(), Target());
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
        ShowMessage(NoSuchDateMessage(Birth().date));
        FocusItem(IDC_BIRTH_DAY);
    } else {
        ShowMessage(NoSuchDateMessage(Target()));
        FocusItem(IDC_DAY);
    }
    return false;
}

// After a failed count the curves are not sampled again, but the description and the painting
// still run: with m_lifeDays empty, OnPaint blanks an earlier chart.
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
        description = plat::WithArguments(plat::LoadResourceString(IDS_CHART_SHOWN),
                                          {std::to_string(*m_lifeDays), DateText(Target())});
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
    const std::optional<int> failure = PrintPage(*printer, units);
    printer.reset();

    // Puts the screen's coordinates back into the curves and redraws the screen chart, before
    // a message box can make the dialog paint the page's.
    OnCompute();
    if (failure) {
        ShowMessage(plat::LoadResourceString(*failure));
    }
}

std::optional<int> CKalvintyDlg::PrintPage(plat::PrinterContext& printer,
                                           kalvinty::PageUnits units) {
    const std::string header = kalvinty::chart::PageHeader(Target(), m_name, *m_lifeDays);
    if (!printer.BeginDocument("Kalvinty")) {
        return IDS_PRINT_NOT_STARTED;
    }
    // A document left open here goes with the printer context, unfinished.
    if (!printer.BeginPage()) {
        return IDS_PRINT_NOT_PRINTED;
    }
    kalvinty::chart::DrawPage(printer, units, header, m_targetSerial, m_curves);
    if (!printer.EndPage() || !printer.EndDocument()) {
        return IDS_PRINT_NOT_PRINTED;
    }
    return std::nullopt;
}

void CKalvintyDlg::OnDestroy() {
    DefaultDestroy();
    SaveBirthDataOnce(Telling::InABox);
}

// The process may end as soon as this returns, before the dialog is destroyed: the save
// cannot wait for the destruction. The dialog then ends as "Koniec" ends it.
void CKalvintyDlg::OnEndSession() {
    SaveBirthDataOnce(Telling::OnStandardError);
    EndDialog(plat::kIdCancel);
}

void CKalvintyDlg::SaveBirthDataOnce(Telling telling) {
    if (std::exchange(m_saved, true)) {
        return;
    }
    const kalvinty::BirthData held{m_birthDay, m_birthMonth, m_birthYear, m_hour};
    // A file that gave nothing at the start keeps its data, which the user never saw,
    // until all four values have come from the fields.
    if (!kalvinty::MayReplace(m_found, m_birthTaken)) {
        return;
    }
    const kalvinty::SaveResult saved = kalvinty::SaveBirthData(held);
    // A read-only medium or a folder without rights is as silent as running from a CD; a
    // file that still gives what is held loses nothing.
    const bool fileGivesHeld = m_found.assigned > 0 && held == m_loaded;
    if (saved.outcome != kalvinty::SaveOutcome::Failed || fileGivesHeld) {
        return;
    }
    const std::string message = UnsavedMessage(saved.cause);
    if (telling == Telling::OnStandardError) {
        plat::ReportOnStandardError(message);
    } else {
        m_unsaved = message;
    }
}

void CKalvintyDlg::PostNcDestroy() {
    if (!m_unsaved.empty()) {
        ShowMessage(std::exchange(m_unsaved, {}));
    }
}

void CKalvintyDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

CAboutDlg::CAboutDlg() : plat::Dialog(IDD_ABOUTBOX) {}
