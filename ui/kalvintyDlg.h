// The main dialog: the form (birth date and hour, target date, first name), the life-day
// count, the screen chart and the printout; and the About box.
#pragma once

#include "model/calendar.h"
#include "model/curves.h"
#include "model/page.h"
#include "store/birth_data.h"
#include "ui/StdAfx.h"

class CKalvintyDlg : public plat::Dialog {
public:
    // "Wydrukuj" asks the printers for its printer: the system's print dialog unless a test
    // brings its own.
    explicit CKalvintyDlg(plat::Dialog* parent = nullptr,
                          plat::PrinterChooser& printers = plat::SystemPrinterChooser());
    ~CKalvintyDlg() override = default;

protected:
    const plat::MessageMap& GetMessageMap() const override;
    void DoDataExchange(plat::DataExchange& dx) override;
    bool OnInitDialog() override;

    void OnSysCommand(unsigned id);
    void OnPaint();
    plat::Icon OnQueryDragIcon();
    void OnCompute();
    void OnPrint();
    void OnDestroy();
    void OnAbout();
    void OnEndSession();
    void PostNcDestroy() override;

private:
    // Transfers from the controls, counts the days of life and shows every member again.
    // Returns false, after telling the user, when the birth or target date does not exist.
    bool RunLifeDayOperation();
    // The birth and the target date as the members hold them.
    kalvinty::Birth Birth() const;
    kalvinty::CalendarDate Target() const;
    // Tells screen readers what the chart shows: the count and the target date, or that it
    // is empty.
    void DescribeChart();
    void PaintMinimized();
    // Prints the page of the curves sampled for it. Returns the string of what to tell the
    // user when the document could not be started or the page not be printed, nothing when
    // it was.
    std::optional<int> PrintPage(plat::PrinterContext& printer, kalvinty::PageUnits units);
    // The save of the end, once however the end comes: the birth members as held, unless
    // the file keeps what it holds. A failure that loses data is told in a box once the
    // window has gone, or at the end of the session on the standard error.
    enum class Telling { InABox, OnStandardError };
    void SaveBirthDataOnce(Telling telling);

    plat::PrinterChooser& m_printers;
    plat::StaticControl m_chart;
    std::int32_t m_birthDay = 0;
    std::int32_t m_birthMonth = 0;
    std::int32_t m_birthYear = 0;
    std::int32_t m_day = 0;
    std::int32_t m_month = 0;
    std::int32_t m_year = 0;
    std::int32_t m_hour = 0;
    // Empty while the dates entered do not exist, so that no count is shown for them.
    std::optional<std::int32_t> m_lifeDays = 0;
    // The target's serial of the last count of existing dates: the chart's day labels count
    // from it.
    double m_targetSerial = 0.0;
    std::string m_name;
    plat::Icon m_hIcon;

    // What the load at the start found and the values it left, which a later start reads
    // again as long as the file is not replaced; whether a transfer from the fields has
    // taken all four birth values since; whether the end has saved, and what it still has to
    // say once the window has gone.
    kalvinty::LoadResult m_found;
    kalvinty::BirthData m_loaded;
    bool m_birthTaken = false;
    bool m_saved = false;
    std::string m_unsaved;

    // The chart's state. One dialog lives per process, so keeping it here rather than
    // beside the dialog changes nothing, and lets every dialog start from a clean state.
    kalvinty::CurveSet m_curves;
    kalvinty::ChartFrame m_screenFrame;
    bool m_chartMeasured = false;
    bool m_curvesReady = false;
};

class CAboutDlg : public plat::Dialog {
public:
    CAboutDlg();
    ~CAboutDlg() override = default;
};
