// kalvinty-chart's pictures against the dialog itself: a screen PNG is the chart control's
// pixels, a page PDF is the printout of "Wydrukuj", and every file reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QPrinter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "exporter/command_line/values.h"
#include "exporter/render/render_qt.h"
#include "exporter/run.h"
#include "exporter/tests/png_reference.h"
#include "platform/qt/tests/qt_testing.h"
#include "png/png_writer.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::exporter {
namespace {

namespace fs = std::filesystem;

// Runs the command through the shell and returns what it writes to stdout. The exit status from
// pclose is dropped and stderr is not captured, so a caller that needs them adds "; echo $?" or a
// redirection to the command itself. A pipe that cannot be opened gives an empty string.
std::string Shell(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return out;
    }
    char buffer[4096];
    // The loop ends on the first read of zero bytes. Appending by count rather than as a C string
    // keeps zero bytes in the output.
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        out.append(buffer, n);
    }
    return out;
}

// Returns the value of a "Name:   value" line of pdfinfo's report.
std::string InfoField(const std::string& info, const std::string& name) {
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        // The colon is part of the match, so a longer label that starts with the same word is not
        // taken for the one asked for. The search for the value then starts just past that colon
        // and skips the padding. A missing label and a label without a value both give an empty
        // string.
        if (line.starts_with(name + ":")) {
            const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement. The
// programs run right after it therefore see all the bytes.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that Qt cannot decode give a null image, not an error, so callers check isNull() before
// they look at pixels.
QImage ImageOf(const std::string& bytes) {
    return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Returns the first pixel where the images differ, or an empty text when they are equal.
std::string FirstDifference(const QImage& a, const QImage& b) {
    // This must come before the loops: they walk the first image's dimensions and read the second
    // at the same coordinates. Two null images have equal sizes and no pixels and so count as
    // equal, which is why tests assert that an image loaded before comparing it.
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    // Both sides go to one opaque format, so a difference in storage format or alpha channel alone
    // does not count, only a difference in colour.
    const QImage ra = a.convertToFormat(QImage::Format_RGB32);
    const QImage rb = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < ra.height(); ++y) {
        for (int x = 0; x < ra.width(); ++x) {
            if (ra.pixel(x, y) != rb.pixel(x, y)) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(ra.pixel(x, y)) + " vs " + std::to_string(rb.pixel(x, y));
            }
        }
    }
    return {};
}

// One set of dialog entries, used both to fill in the dialog and to build the equivalent request.
// The cases below initialise it by position, with dates as day, month, year.
struct Inputs {
    CalendarDate birth;
    int hour;
    CalendarDate target;
    std::string name;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Inputs. Without it a failing case would be shown as raw bytes.
void PrintTo(const Inputs& in, std::ostream* os) {
    *os << in.birth.day << '.' << in.birth.month << '.' << in.birth.year << " hour " << in.hour
        << " to " << in.target.day << '.' << in.target.month << '.' << in.target.year;
}

// The layout keeps the default of ChartRequest. Tests about a particular frame or resolution set
// request.layout afterwards.
ChartRequest RequestFor(const Inputs& in, Format format) {
    ChartRequest request;
    request.person.birth = {in.birth, in.hour};
    request.target = in.target;
    request.person.name = in.name;
    request.format = format;
    return request;
}

// Takes the same steps for each format: request to report, report to bytes. A render error is
// recorded as a test failure and yields an empty string. The test goes on, so its own checks on
// the result must cope with empty bytes.
std::string Render(const ChartRequest& request) {
    QtPictureRenderer renderer;
    auto bytes = renderer.Render(ReportOf(request), request.format);
    if (const auto* error = std::get_if<RenderError>(&bytes)) {
        ADD_FAILURE() << TextOf(error->message, {});
        return {};
    }
    return std::get<std::string>(bytes);
}

// Only fills in the fields. Nothing is computed or printed until the caller clicks the button.
void Type(test::DialogDriver& d, const Inputs& in) {
    d.SetText(IDC_BIRTH_DAY, std::to_string(in.birth.day));
    d.SetText(IDC_BIRTH_MONTH, std::to_string(in.birth.month));
    d.SetText(IDC_BIRTH_YEAR, std::to_string(in.birth.year));
    d.SetText(IDC_HOUR, std::to_string(in.hour));
    d.SetText(IDC_DAY, std::to_string(in.target.day));
    d.SetText(IDC_MONTH, std::to_string(in.target.month));
    d.SetText(IDC_YEAR, std::to_string(in.target.year));
    d.SetText(IDC_NAME, in.name);
}

class ScreenPng : public testing::TestWithParam<Inputs> {};

TEST_P(ScreenPng, IsTheDialogsChartPixelForPixel) {
    test::ScratchDirectory scratch;
    CKalvintyDlg dlg;
    test::DialogDriver driver(dlg);
    // Declared outside the callback so that the picture outlives it: the comparison takes place
    // after Run has returned.
    QImage grabbed;
    driver.Run([&](test::DialogDriver& d) {
        Type(d, GetParam());
        d.Click(IDC_COMPUTE);
        // The picture has to be taken after Compute has drawn the chart and before Cancel closes
        // the dialog.
        grabbed = d.ChartImage();
        d.Click(plat::kIdCancel);
    });
    ASSERT_FALSE(grabbed.isNull());

    // --size dialog: the size comes from the resource script as the dialog lays it out.
    QtPictureRenderer renderer;
    const std::optional<ChartSize> dialog = renderer.DialogChartSize();
    ASSERT_TRUE(dialog.has_value());
    ChartRequest request = RequestFor(GetParam(), Format::Png);
    request.layout = ScreenLayout(*dialog);
    const QImage exported = ImageOf(Render(request));
    ASSERT_FALSE(exported.isNull()) << "the PNG does not load";
    EXPECT_EQ(FirstDifference(exported, grabbed), "");
}

// The cases sit at the edges of the input: hours 0 and 24, a target equal to the birth date, a
// target five days before it, a leap-day birth with the target on the last day of year 9999, and
// names that are empty or not ASCII.
INSTANTIATE_TEST_SUITE_P(Charts, ScreenPng,
                         testing::Values(Inputs{{7, 5, 1975}, 14, {5, 3, 2001}, "Anna"},
                                         Inputs{{1, 1, 2000}, 0, {1, 1, 2000}, ""},
                                         Inputs{{10, 5, 2001}, 24, {5, 5, 2001}, "Łucja"},
                                         Inputs{{29, 2, 1904}, 12, {31, 12, 9999}, ""}));

const Inputs kAnna{{7, 5, 1975}, 14, {5, 3, 2001}, "Anna"};

// DejaVu Sans stands in for "MS Sans Serif" on Debian: 7 x 13 pixels a base unit make the
// 415 x 165 units of the chart control 726 x 268 pixels, the frame's 2 pixels a side apart.
TEST(DialogChartSize, IsTheChartControlsFrameInTheDialogsFont) {
    QtPictureRenderer renderer;
    const std::optional<ChartSize> dialog = renderer.DialogChartSize();
    ASSERT_TRUE(dialog.has_value());
    // 415 horizontal units at 7/4 pixel each are 726.25, cut to 726; less 2 pixels on each side
    // that leaves 722.
    EXPECT_EQ(dialog->width, 722);
    // 165 vertical units at 13/8 pixel each are 268.125, cut to 268, or 264 inside the frame.
    // ChartSize counts 36 rows fewer than the finished picture, hence 228 here and a 264-pixel PNG
    // from the program with --size dialog.
    EXPECT_EQ(dialog->height, 228);
}

TEST(PagePdf, IsThePrintoutOfWydrukuj) {
    test::ScratchDirectory scratch;
    const fs::path printed = scratch.path() / "printed.pdf";
    // Sends the dialog's printout to a PDF file. The page size and the 600 dpi are set explicitly
    // because the exported page is laid out at 600 dpi, and the two must agree for the pictures to
    // match.
    plat::qt::PrinterFactory printers([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(600);
        return true;
    });
    {
        CKalvintyDlg dlg(nullptr, printers);
        test::DialogDriver driver(dlg);
        driver.Run([&](test::DialogDriver& d) {
            Type(d, kAnna);
            d.Click(IDC_PRINT);
            d.Click(plat::kIdCancel);
        });
    }

    ChartRequest request = RequestFor(kAnna, Format::Pdf);
    request.layout = PageLayout(kDefaultDpi);
    const fs::path exported = scratch.path() / "exported.pdf";
    WriteFile(exported, Render(request));

    const std::string text = Shell("pdftotext -layout '" + exported.string() + "' -");
    // 9434 is the number of days from birth to target: 9132 from 7.5.1975 to 7.5.2000 (25 years
    // with 7 leap days), then 302 to 5.3.2001.
    EXPECT_NE(text.find("05 Marzec 2001 Anna 9434"), std::string::npos) << text;
    EXPECT_NE(text.find("Fiz"), std::string::npos);
    // Rendered, the two pages are the same picture; only the documents' metadata differ.
    Shell("pdftoppm -r 72 -png -singlefile '" + printed.string() + "' '" +
          (scratch.path() / "printed").string() + "'");
    // With -singlefile pdftoppm adds just ".png" to the given root, without a page number, so the
    // names loaded below are known in advance. At 72 dpi one pixel is one PDF point.
    Shell("pdftoppm -r 72 -png -singlefile '" + exported.string() + "' '" +
          (scratch.path() / "exported").string() + "'");
    const QImage a(QString::fromStdString((scratch.path() / "printed.png").string()));
    const QImage b(QString::fromStdString((scratch.path() / "exported.png").string()));
    // Shell drops the exit status, so a missing pdftoppm or an unreadable PDF first shows up here
    // as a null image.
    ASSERT_FALSE(a.isNull()) << "pdftoppm (poppler-utils) renders the printout";
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(FirstDifference(a, b), "");
}

TEST(PagePng, HoldsThePrintedContentAtTheResolution) {
    ChartRequest request = RequestFor(kAnna, Format::Png);
    request.layout = PageLayout(kDefaultDpi);
    const QImage image = ImageOf(Render(request));
    ASSERT_FALSE(image.isNull());
    // At 600 dpi, 4560 x 1920 dots are 7.6 x 3.2 inches: the picture holds the printed area and
    // not a whole A4 sheet.
    EXPECT_EQ(image.width(), 4560);
    EXPECT_EQ(image.height(), 1920);
    // PNG stores the resolution in whole dots per metre: 600 / 0.0254 = 23622.05, kept as 23622.
    EXPECT_EQ(image.dotsPerMeterX(), 23622) << "600 dpi";
    // The target day's line is three dots wide, from T to T + H; the midline at H/2 + T.
    for (const int x : {1199, 1200, 1201}) {
        EXPECT_EQ(image.pixel(x, 500), qRgb(0, 0, 0)) << x;
    }
    // The first dot right of the line must be white, which pins the line's width as well as its
    // place.
    EXPECT_EQ(image.pixel(1202, 500), qRgb(255, 255, 255));
    // Sampled at x = 1250, clear of the target day's line, so that the black can only come from
    // the midline.
    EXPECT_EQ(image.pixel(1250, 840), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1250, 100), qRgb(255, 255, 255)) << "white paper above the grid";
}

TEST(Svg, IsAnSvgDocumentOfTheCanvas) {
    for (const Layout layout : {Layout::Screen, Layout::Page}) {
        ChartRequest request = RequestFor(kAnna, Format::Svg);
        request.layout =
            layout == Layout::Screen ? ScreenLayout(kDefaultChartSize) : PageLayout(kDefaultDpi);
        const std::string svg = Render(request);
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        QSvgRenderer reader(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
        ASSERT_TRUE(reader.isValid());
        const CanvasSize canvas = request.layout.canvas;
        // The view box equals the canvas, so one SVG user unit is one canvas pixel or dot in both
        // layouts.
        EXPECT_EQ(reader.viewBox(), QRect(0, 0, canvas.width, canvas.height));
    }
}

// The name reaches the SVG twice: in the header line's text and in <desc>. Markup in it must
// stay text: a name that closes <desc> must not open a <script> that a browser runs. The
// characters next to the noncharacters that a name may not hold are XML's too.
TEST(Svg, CarriesAnyNameAsTextOfWellFormedXml) {
    const std::string name =
        "</desc><script>alert(1)</script><desc> & <b> \"A\" 'B' \xef\xb7\x8f\xef\xb7\xb0"
        "\xef\xbf\xbd\xf0\x9f\xbf\xbd\xf4\x8f\xbf\xbd";
    // The name has to be one the program accepts; otherwise the test would say nothing about names
    // that can reach the SVG.
    ASSERT_FALSE(CheckName(name).has_value());
    ChartRequest request = RequestFor(kAnna, Format::Svg);
    request.layout = PageLayout(kDefaultDpi);
    request.person.name = name;
    const std::string svg = Render(request);

    QXmlStreamReader xml(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    std::vector<std::string> elements;
    std::string description;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        elements.push_back(xml.name().toString().toStdString());
        if (xml.name() == QLatin1String("desc")) {
            // readElementText undoes the escaping and reads up to the closing tag. A child element
            // inside <desc> would raise a reader error, so markup that leaked there is caught by
            // hasError() below.
            description = xml.readElementText().toStdString();
        }
    }
    // atEnd() is also true once the reader has hit an error, so the loop stops quietly on
    // malformed XML. Without this check the counts below might cover only the start of the
    // document.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(std::count(elements.begin(), elements.end(), "script"), 0);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), "desc"), 1);
    EXPECT_EQ(description, "05 Marzec 2001 " + name + " 9434");
}

TEST(ScreenPdf, IsOnePageTheSizeOfTheChart) {
    test::ScratchDirectory scratch;
    const fs::path pdf = scratch.path() / "screen.pdf";
    // The request keeps its default layout, which is the screen chart.
    WriteFile(pdf, Render(RequestFor(kAnna, Format::Pdf)));
    const std::string info = Shell("pdfinfo '" + pdf.string() + "'");
    EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
    // 620 x 266 pixels at 96 dpi are 465 x 199.5 points; a PDF page is whole points.
    EXPECT_EQ(InfoField(info, "Page size"), "465 x 200 pts") << info;
    // Finding the word shows that the labels are stored in the PDF as text and not only as shapes.
    EXPECT_NE(Shell("pdftotext '" + pdf.string() + "' -").find("Intelektualny"), std::string::npos);
}

// A file that cannot be opened reads as an empty string, so checks on pictures also require a
// size, a signature or some content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program itself, with no display and no platform chosen: it must pick offscreen, and
// Qt's chatter must not reach stderr.
TEST(Program, DrawsABatchWithoutADisplayAndSaysNothingElse) {
    test::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    // Each line of a batch is a command line of its own, with shell-like quotes: the last output
    // name contains a space. The formats follow from the file extensions.
    WriteFile(dir / "batch.txt",
              "--birth 7.5.1975 --date 5.3.2001 -o a.png\n"
              "--birth 7.5.1975 --layout page -o b.svg\n"
              "--birth 7.5.1975 --name Anna --layout page -o 'c d.pdf'\n");
    const std::string program =
        "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "
        "-u XDG_RUNTIME_DIR " KALVINTY_CHART_PROGRAM;
    // The program's stdout and the echoed status arrive together, so exactly "0\n" means both
    // success and nothing printed. Relative names work because commands run with the scratch
    // directory as the current directory.
    const std::string status = Shell(program + " --batch batch.txt 2>errors.txt; echo $?");
    EXPECT_EQ(status, "0\n");
    EXPECT_EQ(ReadFile(dir / "errors.txt"), "");
    EXPECT_EQ(ImageOf(ReadFile(dir / "a.png")).size(), QSize(620, 266));
    EXPECT_NE(ReadFile(dir / "b.svg").find("<svg"), std::string::npos);
    EXPECT_TRUE(ReadFile(dir / "c d.pdf").starts_with("%PDF"));

    // A refused date exits with status 2, and the single > replaces the earlier errors.txt, so the
    // file then holds this message alone.
    EXPECT_EQ(Shell(program + " --birth 31.2.2001 -o a.png 2>errors.txt; echo $?"), "2\n");
    EXPECT_EQ(ReadFile(dir / "errors.txt"),
              "kalvinty-chart: no such date: 31.2.2001\n"
              "Try 'kalvinty-chart --help' for more information.\n");
    EXPECT_EQ(ImageOf(ReadFile(dir / "a.png")).size(), QSize(620, 266)) << "left alone";

    EXPECT_EQ(Shell(program + " --birth 7.5.1975 --size dialog -o=d.png; echo $?"), "0\n");
    EXPECT_EQ(ImageOf(ReadFile(dir / "d.png")).size(), QSize(722, 264));
    EXPECT_EQ(Shell(program + " --version"), "kalvinty-chart " KALVINTY_VERSION "\n");

    // A picture through a pipe holds the bytes of the same picture in a file, and a date
    // written as ISO 8601 gives the bytes of the same date written D.M.YYYY.
    for (const char* format : {"png", "svg"}) {
        const std::string file = std::string("e.") + format;
        const std::string piped = std::string("piped.") + format;
        // The piped run has no file name to take the format from, so it passes --format.
        EXPECT_EQ(Shell(program + " --birth 7.5.1975 --date 5.3.2001 --layout page -o " + file +
                        " 2>>errors.txt; " + program +
                        " --birth 1975-05-07 --date 2001-03-05 --layout page --format " + format +
                        " 2>>errors.txt | cat >" + piped + "; echo $?"),
                  "0\n");
        EXPECT_EQ(ReadFile(dir / piped), ReadFile(dir / file)) << format;
        // Two missing or empty files would compare equal above; the minimum size rules that out.
        EXPECT_GT(ReadFile(dir / piped).size(), 1000u) << format;
    }
    EXPECT_EQ(
        Shell(program + " --birth 7.5.1975 -o - --format pdf >piped.pdf 2>>errors.txt; echo $?"),
        "0\n");
    EXPECT_TRUE(ReadFile(dir / "piped.pdf").starts_with("%PDF"));
    // The later runs that write to this file append with >>, so finding only the message of the
    // refused date shows that they added nothing.
    EXPECT_EQ(ReadFile(dir / "errors.txt"),
              "kalvinty-chart: no such date: 31.2.2001\n"
              "Try 'kalvinty-chart --help' for more information.\n");
}

// The pictures of a batch drawn on several threads at once are those of one thread, byte
// for byte (a PDF's creation time aside, which only says when it was made).
TEST(Program, DrawsTheSamePicturesWhateverTheJobs) {
    test::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    const char* const kinds[] = {"png", "svg", "pdf"};
    for (const char* folder : {"one", "many"}) {
        std::string batch;
        // The format repeats every 3 charts and the options every 4, so 36 charts cover all 12
        // combinations three times. For i = 5 the line reads birth 6.5.1955, page layout at 120
        // dpi, output c5.pdf. Days stay within 1 to 28, valid in any month.
        for (int i = 0; i < 36; ++i) {
            batch += "--birth " + std::to_string(i % 28 + 1) + ".5.19" + std::to_string(50 + i) +
                     " --date 5.3.2001 --name 'Zofia " + std::to_string(i) + "'" +
                     (i % 4 == 1 ? " --layout page --dpi 120" : "") +
                     (i % 4 == 2 ? " --size 300x150" : "") + " -o " + folder + "/c" +
                     std::to_string(i) + "." + kinds[i % 3] + "\n";
        }
        // The two batches differ only in this folder, which keeps the results of the runs apart.
        fs::create_directory(dir / folder);
        WriteFile(dir / (std::string(folder) + ".txt"), batch);
    }
    // With 2>&1 any message would appear before the status, so "0\n" also means a silent run.
    EXPECT_EQ(Shell(KALVINTY_CHART_PROGRAM " --batch one.txt --jobs 1 2>&1; echo $?"), "0\n");
    EXPECT_EQ(Shell(KALVINTY_CHART_PROGRAM " --batch many.txt --jobs 7 2>&1; echo $?"), "0\n");
    const std::regex created("/CreationDate \\(D:[0-9]+Z\\)");
    for (int i = 0; i < 36; ++i) {
        const std::string name = "c" + std::to_string(i) + "." + kinds[i % 3];
        const std::string one = ReadFile(dir / "one" / name);
        // Without this, a picture missing from both runs would pass as equal.
        ASSERT_FALSE(one.empty()) << name;
        // Comparing inside EXPECT_TRUE makes a failure print the file's name instead of two binary
        // files.
        EXPECT_TRUE(std::regex_replace(ReadFile(dir / "many" / name), created, "") ==
                    std::regex_replace(one, created, ""))
            << name;
    }
}

TEST(PngFile, LoadsInQtWithItsResolution) {
    QImage image(300, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The channels follow different patterns, so swapped channels or shifted rows would
            // change pixels. Red wraps first at x = 37, where 259 becomes 3.
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 3 % 256, (x * y) % 256));
        }
    }
    // Format_RGB32 holds one 32-bit value a pixel, which permits the cast. The stride is passed in
    // pixels, not bytes: 1200 / 4 = 300 here.
    const std::string file =
        png::EncodePng(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
                       image.height(), image.bytesPerLine() / 4, png::Channels::Rgb, 300);
    const QImage loaded = ImageOf(file);
    EXPECT_EQ(FirstDifference(loaded, image), "");
    // 300 / 0.0254 = 11811.02 dots per metre, stored as a whole number.
    EXPECT_EQ(loaded.dotsPerMeterX(), 11811);
}

// One picture whose file size is measured. Page cases use only the resolution, so their height is
// 0.
struct PngCase {
    std::string name;
    Layout layout;
    int width;  // the screen frame's, or the page's resolution
    int height;
};

void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

class PngSize : public testing::TestWithParam<PngCase> {};

TEST_P(PngSize, IsWithinATenthOfZlibsDefaultLevel) {
    ChartRequest request = RequestFor(kAnna, Format::Png);
    request.layout = GetParam().layout == Layout::Screen
                         ? ScreenLayout({GetParam().width, GetParam().height})
                         : PageLayout(GetParam().width);
    const std::string file = Render(request);
    const QImage image = ImageOf(file);
    ASSERT_FALSE(image.isNull());
    // The reference is made from the decoded picture, so both sizes are for the same pixels and
    // the ratio measures compression alone.
    const auto reference = test::DefaultLevelPngSize(image);
    ASSERT_TRUE(reference);
    EXPECT_LE(static_cast<double>(file.size()), 1.1 * static_cast<double>(*reference))
        << file.size() << " bytes against " << *reference;
}

INSTANTIATE_TEST_SUITE_P(Charts, PngSize,
                         testing::Values(PngCase{"Dialog", Layout::Screen, 620, 230},
                                         PngCase{"SmallScreen", Layout::Screen, 200, 100},
                                         PngCase{"LargeScreen", Layout::Screen, 1600, 900},
                                         PngCase{"Page150Dpi", Layout::Page, 150, 0},
                                         PngCase{"Page600Dpi", Layout::Page, 600, 0}),
                         [](const testing::TestParamInfo<PngCase>& param) {
                             // GoogleTest builds the test's name from this, so each case needs a
                             // unique name of letters, digits or underscores.
                             return param.param.name;
                         });

}  // namespace
}  // namespace kalvinty::exporter
