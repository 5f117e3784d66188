// implicurve-render writing SVG and PDF, end to end: the files parse, the
// outcomes are the raster's, a failed write keeps the old file, and the
// pictures rasterised at one pixel per unit hold against the raster.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "png_decode.h"

#include "cli_support.h"

namespace fs = std::filesystem;

namespace {

// A picture as rows of red, green, blue.
struct TImage {
  int Width = 0, Height = 0;
  std::string Rgb;
  std::array<int, 3> At(int column, int row) const {
    const std::size_t i = 3 * static_cast<std::size_t>(row * Width + column);
    return {static_cast<unsigned char>(Rgb[i]), static_cast<unsigned char>(Rgb[i + 1]),
            static_cast<unsigned char>(Rgb[i + 2])};
  }
};

// A binary PPM with the maximum 255, as the renderer writes it.
TImage ReadPpm(const std::string& bytes) {
  TImage image;
  std::size_t at = 0;
  int fields[4] = {};
  for (int& field : fields) {
    while (at < bytes.size() && !std::isdigit(static_cast<unsigned char>(bytes[at]))) ++at;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
      field = 10 * field + (bytes[at++] - '0');
  }
  image.Width = fields[1];
  image.Height = fields[2];
  image.Rgb = bytes.substr(at + 1);
  return image;
}

class VectorCliTest : public TCliTest {
public:
  // The picture drawn as PPM, and as SVG and PDF rasterised at one pixel per
  // point by rsvg-convert and pdftocairo (Poppler through Cairo: its own
  // rasteriser spreads the edges of whole-pixel rectangles).
  struct TPictures {
    TImage Raster, Svg, Pdf;
  };
  TPictures Draw(std::vector<std::string> args) const {
    TPictures pictures;
    for (const char* name : {"p.ppm", "p.svg", "p.pdf"}) {
      std::vector<std::string> full = args;
      full.insert(full.end(), {"-o", Path(name)});
      const TRun run = Run(full);
      EXPECT_EQ(run.Status, 0) << run.Err;
    }
    pictures.Raster = ReadPpm(ReadFile(Dir / "p.ppm"));
    EXPECT_EQ(
        Shell("rsvg-convert --dpi-x 72 --dpi-y 72 -o " + Quote(Path("svg.png")) + " " + Quote(Path("p.svg"))).Status,
        0);
    const std::optional<TDecodedPng> svg = DecodePng(ReadFile(Dir / "svg.png"));
    EXPECT_TRUE(svg.has_value());
    if (svg) pictures.Svg = {svg->Width, svg->Height, svg->Rgb};
    EXPECT_EQ(Shell("pdftocairo -png -r 72 -singlefile " + Quote(Path("p.pdf")) + " " + Quote(Path("pdf"))).Status, 0);
    const std::optional<TDecodedPng> pdf = DecodePng(ReadFile(Dir / "pdf.png"));
    EXPECT_TRUE(pdf.has_value());
    if (pdf) pictures.Pdf = {pdf->Width, pdf->Height, pdf->Rgb};
    return pictures;
  }
};

TEST_F(VectorCliTest, FilesParseWithTheRastersPageSize) {
  for (const char* name : {"a.svg", "b.SVG", "c.pdf", "d.Pdf"}) {
    SCOPED_TRACE(name);
    const TRun run = Run({"--size", "300x200", "-o", Path(name)});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    const bool svg = std::tolower(static_cast<unsigned char>(std::string(name)[2])) == 's';
    if (svg) {
      const TRun lint = Shell("xmllint --noout " + Quote(Path(name)));
      EXPECT_EQ(lint.Status, 0) << lint.Err;
      EXPECT_NE(ReadFile(Dir / name).find("width=\"300pt\" height=\"200pt\" viewBox=\"0 0 300 200\""),
                std::string::npos);
    } else {
      const TRun info = Shell("pdfinfo " + Quote(Path(name)));
      EXPECT_EQ(info.Status, 0) << info.Err;
      EXPECT_TRUE(std::regex_search(info.Out, std::regex("\nPages: +1\n"))) << info.Out;
      EXPECT_TRUE(std::regex_search(info.Out, std::regex("\nPage size: +300 x 200 pts\n"))) << info.Out;
    }
  }
}

TEST_F(VectorCliTest, DefaultPictureIsSmall) {
  ASSERT_EQ(Run({"-o", Path("default.svg")}).Status, 0);
  EXPECT_LT(fs::file_size(Dir / "default.svg"), 60000u);
}

// Each Start draws the axes again; their texts are written once, or their
// smoothed edges would add up to bold letters.
TEST_F(VectorCliTest, AxesTextsAreWrittenOnce) {
  const auto glyphsDrawn = [&](const std::vector<std::string>& curves) {
    std::vector<std::string> args = curves;
    args.insert(args.end(), {"-o", Path("t.svg")});
    EXPECT_EQ(Run(args).Status, 0);
    const std::string svg = ReadFile(Dir / "t.svg");
    std::size_t count = 0;
    for (std::size_t at = svg.find("<use "); at != std::string::npos; at = svg.find("<use ", at + 1)) ++count;
    return count;
  };
  const std::size_t once = glyphsDrawn({"-e", "x-y"});
  EXPECT_GT(once, 20u);
  EXPECT_EQ(glyphsDrawn({"-e", "x-y", "-e", "x+y", "-e", "y"}), once);
}

// Exit status and messages are the raster's, for every kind of end.
TEST_F(VectorCliTest, OutcomesAreTheRasters) {
  const std::vector<std::vector<std::string>> commands = {
      {},
      {"-e", "x^^2"},
      {"-e", "y/x", "--x1=-1", "--x2=1"},
      {"-e", "x^2+y^2-4", "-e", "ln(x)", "-e", "y"},
      {"-e", "exp(exp(x*y))"},
      {"--x1", "5a"},
      {"--certified", "-e", "y-1/x"},
  };
  for (const auto& command : commands) {
    std::string shown;
    for (const auto& arg : command) shown += arg + " ";
    SCOPED_TRACE(shown);
    std::vector<std::string> png = command, svg = command, pdf = command;
    png.insert(png.end(), {"-o", Path("o.png")});
    svg.insert(svg.end(), {"-o", Path("o.svg")});
    pdf.insert(pdf.end(), {"-o", Path("o.pdf")});
    const TRun raster = Run(png), vector = Run(svg), document = Run(pdf);
    EXPECT_EQ(vector.Status, raster.Status);
    EXPECT_EQ(vector.Err, raster.Err);
    EXPECT_EQ(document.Status, raster.Status);
    EXPECT_EQ(document.Err, raster.Err);
    EXPECT_TRUE(fs::exists(Dir / "o.svg") && fs::exists(Dir / "o.pdf"));
  }
}

// A failed write keeps what the user had.
TEST_F(VectorCliTest, FailedWritesKeepTheOldFile) {
  struct TCase {
    const char* Output;
    std::string Prefix;
    std::string Reason;
  };
  const TCase cases[] = {
      {"old.svg", "trap '' XFSZ; ulimit -f 8; ", "File too large"},
      {"old.pdf", "trap '' XFSZ; ulimit -f 4; ", "File too large"},
      {"full.svg", "", "No space left on device"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Output);
    std::ofstream(Dir / c.Output) << "old picture";
    if (std::string(c.Output) == "full.svg") {
      fs::remove(Dir / c.Output);
      fs::create_symlink("/dev/full", Dir / c.Output);
    }
    const TRun run = Run({"-o", Path(c.Output)}, c.Prefix);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "implicurve-render: cannot write '" + Path(c.Output) + "': " + c.Reason + "\n");
    if (fs::is_symlink(Dir / c.Output)) continue;
    EXPECT_EQ(ReadFile(Dir / c.Output), "old picture");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Dir)) ++files;
    EXPECT_EQ(files, 3u) << "the old file, out.txt and err.txt: no temporary file left";
    fs::remove(Dir / c.Output);
  }
}

// The rectangles of a certified picture rasterise to exactly the raster's
// pixels of the certified colours, from the SVG and from the PDF.
TEST_F(VectorCliTest, CertifiedPixelsRasteriseExactly) {
  const TPictures pictures = Draw({"--certified", "-e", "(x-3)^2+(y-3)^2-1+0*sqrt(x-2.5)", "-e", "y-1/x"});
  const std::array<int, 3> proven{0, 0, 200}, possible{127, 127, 227};
  int counted[2] = {};
  for (const TImage* image : {&pictures.Svg, &pictures.Pdf}) {
    ASSERT_EQ(image->Width, 500);
    ASSERT_EQ(image->Height, 500);
    int wrong = 0;
    for (int row = 0; row < 500; ++row)
      for (int column = 0; column < 500; ++column) {
        const auto raster = pictures.Raster.At(column, row), vector = image->At(column, row);
        const bool certified = raster == proven || raster == possible;
        counted[0] += raster == proven;
        counted[1] += raster == possible;
        if (certified != (vector == proven || vector == possible) || (certified && raster != vector))
          if (++wrong < 5) ADD_FAILURE() << "pixel " << column << "," << row;
      }
    EXPECT_EQ(wrong, 0) << (image == &pictures.Svg ? "SVG" : "PDF");
  }
  EXPECT_GT(counted[0], 100);
  EXPECT_GT(counted[1], 20);
}

// A region lets what lies below it show through, in the raster and as
// rectangles at a quarter's opacity in the files: an earlier region, and the
// axis line that the second Start draws over the first.
TEST_F(VectorCliTest, RegionsShadeWhatLiesBelow) {
  const TPictures pictures = Draw({"--color", "0,140,0", "-e", "x^2+y^2<9", "--color", "0,0,200", "-e", "x>0"});
  struct TCase {
    int Column, Row;
    std::array<int, 3> Colour;
  };
  const TCase cases[] = {
      {175, 200, {191, 226, 191}}, // the disk over white
      {325, 50, {191, 191, 241}},  // x > 0 over white
      {325, 200, {143, 169, 193}}, // x > 0 over the disk
      {325, 250, {150, 0, 50}},    // x > 0 over the axis line
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Column) + "," + std::to_string(c.Row));
    EXPECT_EQ(pictures.Raster.At(c.Column, c.Row), c.Colour);
    for (const TImage* image : {&pictures.Svg, &pictures.Pdf})
      for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(image->At(c.Column, c.Row)[k], c.Colour[k], 2);
  }
}

// Graph paper's grid is kept as lines on the raster's grid rows and columns,
// under every curve: a later Start's grid does not cover an earlier curve.
TEST_F(VectorCliTest, GraphPaperGridLiesUnderTheCurvesOnTheRastersLines) {
  // Away from the origin, so that both axes are rulers along the edges.
  const TPictures pictures = Draw(
      {"--axes", "paper", "--x1=0.5", "--x2=3.7", "--y1=2", "--y2=4", "--certified", "-e", "x-y", "-e", "x^2+y^2-9"});
  const std::array<int, 3> grid{220, 220, 220}, proven{0, 0, 200}, possible{127, 127, 227};
  // The columns (or rows) of which more than half the pixels are grid grey.
  const auto gridLines = [&](const TImage& image, bool columns) {
    std::vector<int> lines;
    for (int line = 0; line < 500; ++line) {
      int grey = 0;
      for (int along = 0; along < 500; ++along)
        grey += (columns ? image.At(line, along) : image.At(along, line)) == grid;
      if (grey > 250) lines.push_back(line);
    }
    return lines;
  };
  const std::vector<int> columns = gridLines(pictures.Raster, true), rows = gridLines(pictures.Raster, false);
  // Ticks every 0.5 on both axes: x = 1 .. 3.5 (x = 0.5 lies under the ruler),
  // y = 2.5 .. 4 (y = 2 is just below the raster).
  EXPECT_EQ(columns.size(), 6u);
  EXPECT_EQ(rows.size(), 4u);
  for (const TImage* image : {&pictures.Svg, &pictures.Pdf}) {
    SCOPED_TRACE(image == &pictures.Svg ? "SVG" : "PDF");
    ASSERT_EQ(image->Width, 500);
    ASSERT_EQ(image->Height, 500);
    EXPECT_EQ(gridLines(*image, true), columns);
    EXPECT_EQ(gridLines(*image, false), rows);
    // Inside, clear of the rulers' numbers, every curve pixel is the raster's.
    int curvePixels = 0, wrong = 0;
    for (int row = 40; row < 460; ++row)
      for (int column = 40; column < 460; ++column) {
        const auto raster = pictures.Raster.At(column, row);
        if (raster != proven && raster != possible) continue;
        ++curvePixels;
        if (image->At(column, row) != raster && ++wrong < 5) ADD_FAILURE() << "pixel " << column << "," << row;
      }
    EXPECT_GT(curvePixels, 500);
    EXPECT_EQ(wrong, 0);
  }
}

// Rasterised, the curve lies within 1.5 pixels of the raster's curve pixels
// and covers them within 1.5 pixels: the default picture, and one with many
// cells marked for a corner at exactly 0.
TEST_F(VectorCliTest, CurvesRasteriseOntoTheirPixels) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"-e", "x^2-y^2"}}) {
    SCOPED_TRACE(args.empty() ? "default" : args[1]);
    const TPictures pictures = Draw(args);
    const auto isCurvePixel = [&](int column, int row) {
      return pictures.Raster.At(column, row) == std::array<int, 3>{0, 0, 200};
    };
    for (const TImage* image : {&pictures.Svg, &pictures.Pdf}) {
      SCOPED_TRACE(image == &pictures.Svg ? "SVG" : "PDF");
      // Inked: at least half covered by the blue stroke; touched: any blue at all.
      const auto inked = [&](int column, int row) {
        const auto p = image->At(column, row);
        return p[0] < 128 && p[1] < 128 && p[2] > 150;
      };
      const auto touched = [&](int column, int row) {
        const auto p = image->At(column, row);
        return p[2] > p[0] + 20 && p[2] > p[1] + 20;
      };
      // Pixels within 1.5 of each other's centres: the eight around and itself.
      const auto anyAround = [](int column, int row, auto predicate) {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int c = column + dx, r = row + dy;
            if (c >= 0 && c < 500 && r >= 0 && r < 500 && predicate(c, r)) return true;
          }
        return false;
      };
      int curvePixels = 0, uncovered = 0, stray = 0;
      for (int row = 0; row < 500; ++row)
        for (int column = 0; column < 500; ++column) {
          if (isCurvePixel(column, row)) {
            ++curvePixels;
            uncovered += !anyAround(column, row, touched);
          }
          if (inked(column, row)) stray += !anyAround(column, row, isCurvePixel);
        }
      EXPECT_GT(curvePixels, 1000);
      EXPECT_EQ(uncovered, 0);
      EXPECT_EQ(stray, 0);
    }
  }
}

} // namespace

namespace {

// A hidden curve of a session is left out of every picture, vector ones too.
TEST_F(VectorCliTest, HiddenCurvesAreNotDrawn) {
  const std::string head = R"({"format": "implicurve-session", "version": 1,
"window": {"xmin": -5, "xmax": 5, "ymin": -5, "ymax": 5}, "raster": {"width": 60, "height": 40}, "curves": [)";
  const std::string shown = R"({"equation": "x^2+y^2-9", "colour": [0, 0, 200], "axes": true, "mode": "sign-change"})";
  const std::string hidden = R"({"equation": "x-y", "colour": [200, 0, 0], "axes": true, "mode": "sign-change",
"visible": false})";
  std::ofstream(Dir / "one.json") << head << shown << "]}";
  std::ofstream(Dir / "two.json") << head << shown << ", " << hidden << "]}";
  for (const char* extension : {".svg", ".ppm"}) {
    SCOPED_TRACE(extension);
    for (const char* name : {"one", "two"}) {
      const TRun run = Run({"--session", Path(std::string(name) + ".json"), "-o", Path(name + std::string(extension))});
      EXPECT_EQ(run.Status, 0) << run.Err;
    }
    EXPECT_EQ(ReadFile(Dir / ("one" + std::string(extension))), ReadFile(Dir / ("two" + std::string(extension))));
  }
}

} // namespace
