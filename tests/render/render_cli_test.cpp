// Runs the installed-to-be implicurve-render binary end to end.
#include <gtest/gtest.h>

#include "png_decode.h"

#include <turbojpeg.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the renderer as a child process and judges it from outside, by its exit status, the exact
// text of its standard error and the bytes it leaves in the test's folder. The PPM, being
// uncompressed, is the reference: the decoders turn BMP and JPEG into the same top-down RGB rows,
// and other tests compare whole PPM files from two command lines that must agree. In the tables
// below, status 0 is a quiet run or one with a notice, 1 a picture drawn with an error message,
// and 2 a refused run or a failed write. Runs also leave out.txt and err.txt in the folder, which
// tests that count files must allow for.
class RenderCliTest : public TCliTest {};

// A binary PPM as written by the renderer: header then 500 x 500 RGB.
struct TPpm {
  // The whole file, header included. At does no range check, so a test compares the size with
  // Header + 500 * 500 * 3 before it reads pixels.
  std::string Bytes;
  // 3 bytes for the magic line, 8 for the size line and 4 for the maximum make 15. The sum holds
  // for any size with two three-digit sides, so 400 x 500 has the same header length.
  static constexpr std::size_t Header = 15; // "P6\n500 500\n255\n"
  // Rows run from the top with no padding: At(250, 100) starts at 15 + 3 * (100 * 500 + 250) =
  // 150765. The casts matter where char is signed, since a byte of 200 would otherwise come out as
  // -56.
  std::array<int, 3> At(int column, int row) const {
    const std::size_t i = Header + 3 * static_cast<std::size_t>(row * 500 + column);
    return {static_cast<unsigned char>(Bytes[i]), static_cast<unsigned char>(Bytes[i + 1]),
            static_cast<unsigned char>(Bytes[i + 2])};
  }
  int Count(std::array<int, 3> rgb) const {
    int n = 0;
    for (int row = 0; row < 500; ++row)
      for (int column = 0; column < 500; ++column) n += At(column, row) == rgb;
    return n;
  }
};

// The RGB rows of a 24-bit BMP as the renderer writes it (bottom up, each row
// padded to four bytes); empty for anything else.
std::string DecodeBmp(const std::string& bytes, int& width, int& height) {
  // Reads a little-endian number by starting at its highest byte: F4 01 00 00 gives 0, 0, 1 and
  // then 1 << 8 | 0xF4 = 500. It does not check the range, so the caller must know that at + size
  // lies within the bytes.
  const auto number = [&](std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size; i-- > 0;)
      value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
  };
  // The length test has to stay first: || stops there for a short input, and the fields read after
  // it all lie within the first 54 bytes. The stored file size must equal the real one, so a
  // truncated file is refused too.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || number(2, 4) != bytes.size() || number(14, 4) != 40 ||
      number(28, 2) != 24 || number(30, 4) != 0)
    return {};
  width = static_cast<int>(number(18, 4));
  height = static_cast<int>(number(22, 4));
  // Rounds a row up to a multiple of four: a width of 123 has 369 bytes of colour and takes 372, a
  // width of 1 takes 4, and a width of 500 needs no padding at 1500.
  const std::size_t line = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4, start = number(10, 4);
  // An exact match, not just a large enough file, keeps every index in the loops below inside the
  // bytes and also catches stray data at the end.
  if (start + line * static_cast<std::size_t>(height) != bytes.size()) return {};
  std::string rgb;
  // The last stored row is the top of the picture, so counting down yields the rows in PPM order.
  // The body sees height - 1 first and 0 last.
  for (int row = height; row-- > 0;)
    for (int column = 0; column < width; ++column) {
      const std::size_t at = start + static_cast<std::size_t>(row) * line + 3 * static_cast<std::size_t>(column);
      // The file stores blue, green, red; reading the three backwards gives RGB, and the padding
      // at the end of the row is never touched.
      rgb += {bytes[at + 2], bytes[at + 1], bytes[at]};
    }
  return rgb;
}

// The RGB rows of a JPEG, decoded by libjpeg-turbo; empty when it does not
// decode.
std::string DecodeJpeg(const std::string& bytes, int& width, int& height) {
  // There is one way out of this function, so the handle is destroyed whether the header, the
  // pixels or neither could be decoded. Keep it so when adding an early return.
  tjhandle decoder = tjInitDecompress();
  int subsampling = 0, colours = 0;
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string rgb;
  // The header goes first because the size of the buffer depends on it. When it cannot be read,
  // rgb stays empty and the caller's size comparison fails.
  if (tjDecompressHeader3(decoder, data, bytes.size(), &width, &height, &subsampling, &colours) == 0) {
    rgb.resize(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // A pitch of 0 means rows packed without padding, which is what the buffer of 3 * width *
    // height bytes allows for and what the PPM has. A failed decode clears the buffer, so half a
    // picture is not taken for a whole one.
    if (tjDecompress2(decoder, data, bytes.size(), reinterpret_cast<unsigned char*>(rgb.data()), width, 0, height,
                      TJPF_RGB, 0) != 0)
      rgb.clear();
  }
  tjDestroy(decoder);
  return rgb;
}

// Each raster format holds the pixels of the PPM of the same picture: PNG and
// BMP exactly, JPEG as near as its compression keeps them.
TEST_F(RenderCliTest, RasterFormatsHoldThePicturesPixels) {
  // The sizes are chosen for the edges: 123 and 1 pixels across make BMP rows that need padding,
  // where 500 would not show a padding error, and 123x77 is no multiple of a JPEG block either
  // way.
  const std::vector<std::vector<std::string>> pictures = {
      {},
      {"-e", "x^2+y^2-2", "--color", "10,200,30", "-e", "y-sin(x)", "--size", "123x77"},
      {"-e", "x-x", "--size", "1x1"},
      {"--color", "200,100,0", "-e", "x^2 + y^2 < 4"}, // a flat region of a colour, and white
  };
  for (const auto& args : pictures) {
    // Both are empty at the start of each picture and are filled from p.ppm, so that name must
    // stay first in the list: the other formats are compared with what it left here.
    std::string pixels, header;
    for (const char* name : {"p.ppm", "p.png", "p.bmp", "p.JPG", "p.jpeg"}) {
      SCOPED_TRACE(name);
      std::vector<std::string> one = args;
      one.insert(one.end(), {"-o", Path(name)});
      ASSERT_EQ(Run(one).Status, 0);
      const std::string bytes = ReadFile(Dir / name);
      if (pixels.empty()) {
        // Finds the end of the third line: searching from 3 skips the magic line, the first hit
        // ends the size line and the next ends the maximum. For 500 x 500 the hits are 10 and 14,
        // which gives 15 bytes. Later newline bytes belong to the pixels and are not looked at.
        header = bytes.substr(0, bytes.find('\n', bytes.find('\n', 3) + 1) + 1);
        pixels = bytes.substr(header.size());
        continue;
      }
      int width = 0, height = 0;
      std::string rgb;
      // The third character is the first letter of the extension. It is 'p' for the PPM as well,
      // but that one has already left the loop body through the continue above.
      if (name[2] == 'p') {
        const std::optional<TDecodedPng> decoded = DecodePng(bytes);
        ASSERT_TRUE(decoded.has_value());
        std::tie(width, height, rgb) = std::tuple(decoded->Width, decoded->Height, decoded->Rgb);
      } else {
        rgb = name[2] == 'b' ? DecodeBmp(bytes, width, height) : DecodeJpeg(bytes, width, height);
      }
      // Rebuilding the header from the decoded size checks width and height together. A decoder
      // that gave up early leaves them at 0 and fails here.
      EXPECT_EQ(header, "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n");
      ASSERT_EQ(rgb.size(), pixels.size());
      if (name[2] != 'J' && name[2] != 'j') {
        // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, which would print both pictures,
        // hundreds of thousands of bytes, on a failure.
        EXPECT_TRUE(rgb == pixels) << "the pixels differ";
        continue;
      }
      // JPEG keeps flat areas: a pixel whose whole neighbourhood is of one
      // colour comes back within a few steps of it.
      EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
      // Points at the first of a pixel's three bytes. It works for both images because their sizes
      // have just been found equal.
      const auto at = [width](const std::string& image, int column, int row) {
        return image.data() +
               3 * (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column));
      };
      constexpr int Reach = 16; // a 16-pixel block of colour, and what its edges are smoothed with
      int flat = 0;
      // The margin keeps the 33 x 33 neighbourhood inside the picture. A side under 33 pixels
      // leaves nothing to visit, so for the 1x1 picture a JPEG is checked by its size and first
      // bytes alone.
      for (int row = Reach; row < height - Reach; ++row)
        for (int column = Reach; column < width - Reach; ++column) {
          const char* colour = at(pixels, column, row);
          bool uniform = true;
          // Testing uniform in both loop conditions stops the scan at the first pixel that
          // differs, which keeps this affordable near curves and axes.
          for (int j = row - Reach; uniform && j <= row + Reach; ++j) {
            const char* pixel = at(pixels, column - Reach, j);
            for (int i = 0; uniform && i <= 2 * Reach; ++i, pixel += 3) uniform = std::equal(pixel, pixel + 3, colour);
          }
          if (!uniform) continue;
          ++flat;
          const char* decoded = at(rgb, column, row);
          // The channels are compared as values from 0 to 255. With signed chars, 127 and 128
          // would seem 255 apart instead of 1.
          for (std::size_t k = 0; k < 3; ++k)
            ASSERT_LE(std::abs(static_cast<unsigned char>(decoded[k]) - static_cast<unsigned char>(colour[k])), 3)
                << "at " << column << ", " << row;
        }
      // Without this the check above could pass by finding no flat pixel at all. A quarter is
      // 62500, out of the 468 * 468 = 219024 pixels that the margins leave.
      if (width == 500) { EXPECT_GT(flat, width * height / 4); } // the default window: mostly white
    }
  }
}

// --scale N draws N times the size: without axes the very picture of that
// size; the session keeps the size as given. A session's size is scaled too,
// and refused where it passes the largest side.
TEST_F(RenderCliTest, ScaleDrawsTimesTheSize) {
  const std::string session = (Dir / "s.json").string(), big = (Dir / "big.ppm").string(),
                    scaled = (Dir / "scaled.ppm").string();
  // Shared by both runs, which differ in nothing but how they arrive at 300 x 200: one asks for it
  // outright, the other for 150x100 twice over.
  const std::vector<std::string> curves = {"-e", "x^2+y^2-4", "-e", "y-sin(3*x)", "--x1", "-3", "--no-axes"};
  std::vector<std::string> plain = curves, twice = curves;
  plain.insert(plain.end(), {"--size", "300x200", "-o", big});
  twice.insert(twice.end(), {"--size", "150x100", "--scale", "2", "-o", scaled, "--save-session", session});
  ASSERT_EQ(Run(plain).Status, 0);
  ASSERT_EQ(Run(twice).Status, 0);
  EXPECT_EQ(ReadFile(big).substr(0, 15), "P6\n300 200\n255\n");
  EXPECT_TRUE(ReadFile(big) == ReadFile(scaled)) << "the scaled picture differs";
  // These are plain text searches over the whole session, so the equations and bounds above must
  // not contain the digits 150 or 300 themselves.
  EXPECT_NE(ReadFile(session).find("150"), std::string::npos);
  EXPECT_EQ(ReadFile(session).find("300"), std::string::npos);

  // The scale is given again because the session holds 150 x 100; times 2 that must be the big
  // picture once more.
  ASSERT_EQ(Run({"--session", session, "--scale", "2", "-o", (Dir / "again.ppm").string()}).Status, 0);
  EXPECT_TRUE(ReadFile(big) == ReadFile(Dir / "again.ppm")) << "the scaled session's picture differs";
  // Turns the width of 150 into 5000, so --scale 4 asks for 20000 x 400 and the width alone passes
  // 16384. The temporary stream closes at the end of the statement, so the file is complete before
  // the next run reads it.
  std::ofstream(Dir / "wide.json") << std::regex_replace(ReadFile(session), std::regex("150"), "5000");
  const TRun wide = Run({"--session", (Dir / "wide.json").string(), "--scale", "4", "-o", scaled});
  EXPECT_EQ(wide.Status, 2);
  EXPECT_EQ(wide.Err, "implicurve-render: --scale 4 makes the picture 20000x400 pixels; each side may be at most "
                      "16384\n");
}

TEST_F(RenderCliTest, OutcomesOfStarts) {
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  };
  // Err is the whole of standard error, so a case with an empty one also proves that nothing was
  // said. The caret's line repeats a tab of the text above it, as in the --y2 case, so that the
  // caret lines up however wide the terminal makes a tab. An escaped byte takes four columns, and
  // the caret moves along with it.
  const TCase cases[] = {
      {{}, 0, ""},
      {{"-e", "x^2+y^2-2", "--equation", "y-sin(x)", "--no-axes"}, 0, ""},
      // A message, then the text it points into and a caret under the cause.
      {{"-e", "sinx"}, 1, "Chybny vyraz\n  sinx\n     ^\n  hint: write sin(x)\n"},
      {{"-e", "1..2"}, 1, "Chybne cislo\n  1..2\n    ^\n"},
      {{"-e", "sin(x"}, 1, "Chybny vyraz\n  sin(x\n       ^\n"},
      {{"-e", "x", "-e", "x2"}, 1, "Chybný výraz\n  x2\n   ^\n  hint: write x^2 or 2*x\n"},
      {{"--x1", "abc"}, 1, "Chybne cislo\n  --x1 abc\n       ^\n"},
      {{"--y2", "\t5,5"}, 1, "Chybne cislo\n  --y2 \t5,5\n       \t ^\n"},
      // A domain error also names the corner whose evaluation raised it, and
      // hints at the certified picture.
      {{"-e", "ln(y)"},
       1,
       "Nepřípustný argument logaritmu\n  ln(y)\n  ^\n  at x = -5, y = -0.019999999999981966\n"
       "  hint: tick Certified (--certified) to draw only where f is defined\n"},
      {{"-e", "x-y", "-e", "y/x", "--x1=-1", "--x2=1"},
       1,
       "Dělení nulou\n  y/x\n   ^\n  at x = 8.604228440844963e-16, y = 5.02\n"
       "  hint: tick Certified (--certified) to draw only where f is defined\n"},
      // A text defined nowhere in the window gets no such hint: Certified
      // would leave it blank.
      {{"-e", "y = log(1, x)"},
       1,
       "Nepřípustný základ nebo argument logaritmu\n  y = log(1, x)\n      ^\n  at x = -5, y = 5\n"},
      {{"-e", "sqrt(-1) + x"}, 1, "Záporný argument odmocniny\n  sqrt(-1) + x\n  ^\n  at x = -5, y = 5\n"},
      // A window too narrow for the plain scan draws nothing true, which is
      // said; the run still succeeds.
      {{"--x1", "1e15", "--x2", "1000000000000001", "-e", "x-1000000000000000.5"},
       0,
       "implicurve-render: x-1000000000000000.5: the window is too narrow for doubles to tell its pixels apart, so "
       "the plain scan cannot draw it; tick Certified (--certified) to draw it\n"},
      // A plain picture of a function that jumps marks its risers as it
      // marks poles, which is said; certified, regions and continuous
      // functions say nothing.
      {{"-e", "y = floor(x)"},
       0,
       "implicurve-render: y = floor(x): the plain scan marks jumps as it marks poles; Certified (--certified) "
       "proves only real crossings\n"},
      {{"-e", "x - 1", "-e", "atan2(y, x) = 1", "-e", "y = mod(x, 1)"},
       0,
       "implicurve-render: atan2(y, x) = 1: the plain scan marks jumps as it marks poles; Certified (--certified) "
       "proves only real crossings\n"
       "implicurve-render: y = mod(x, 1): the plain scan marks jumps as it marks poles; Certified (--certified) "
       "proves only real crossings\n"},
      {{"--certified", "-e", "y = \u230Ax\u230B"}, 0, ""},
      {{"-e", "y < sgn(x)"}, 0, ""},
      {{"-e", "y = max(x, 1) + |x|"}, 0, ""},
      // A fault has no place.
      // A fault from the bounds names them: the fault's text alone does not.
      {{"--x1", "0", "--x2", "0"}, 1, "Floating point division by zero.\nx from equals x to\n"},
      {{"--x1", "1000000000000000000", "--x2", "1000000000000000020"},
       1,
       "Floating point division by zero.\nx from equals x to\n"},
      {{"--y1", "2", "--y2", "-2"}, 1, "Floating point division by zero.\ny from is greater than y to\n"},
      {{"--y2", "1e400"}, 1, "Floating point overflow.\n"},
      {{"-e", "exp(710)"}, 1, "Floating point overflow.\n"},
      // Control characters of the user's text reach the terminal escaped,
      // the caret still under its character.
      {{"-e", "\x1b]0;x\x07"}, 1, "Chybny vyraz\n  \\x1b]0;x\\x07\n  ^\n"},
      {{"-e", "x+\x1b[31m"}, 1, "Chybny vyraz\n  x+\\x1b[31m\n    ^\n"},
      {{"-e", "x\xc2\x85"}, 1, "Chybny vyraz\n  x\\xc2\\x85\n   ^\n"},
      {{"-e", "\x7f\x01x"}, 1, "Chybny vyraz\n  \\x7f\\x01x\n  ^\n"},
      {{"--x1", "1\x9b"}, 1, "Chybne cislo\n  --x1 1\\x9b\n        ^\n"},
      // So are the bidirectional controls, which would show the text reordered;
      // other characters of the same lead byte stay as they are.
      {{"-e", "\xe2\x80\x8ex"}, 1, "Chybny vyraz\n  \\xe2\\x80\\x8ex\n  ^\n"},
      {{"-e", "x\xe2\x80\xae"
              "1"},
       1,
       "Chybny vyraz\n  x\\xe2\\x80\\xae1\n   ^\n"},
      {{"-e", "x\xe2\x81\xa9"}, 1, "Chybny vyraz\n  x\\xe2\\x81\\xa9\n   ^\n"},
      {{"-e", "x\xe2\x80\x90"}, 1, "Chybny vyraz\n  x\xe2\x80\x90\n   ^\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.Args;
    // The output goes last, after the case's own options, so the empty case becomes a start with
    // the default equation and window.
    args.insert(args.end(), {"-o", (Dir / "out.png").string()});
    const TRun run = Run(args);
    // After the insertion the empty case has exactly two arguments, hence the test against 2; for
    // the others args[1] is the value of the first option, or the next option where the first
    // carries none.
    SCOPED_TRACE(args.size() > 2 ? args[1] : "defaults");
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Err, c.Err);
    const std::string png = ReadFile(Dir / "out.png");
    ASSERT_GT(png.size(), 8u) << "the picture is written in every case";
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Removed so that the next case cannot pass on the picture this one left behind.
    fs::remove(Dir / "out.png");
  }
}

TEST_F(RenderCliTest, BadUsageWritesNoFile) {
  const std::string out = (Dir / "out.png").string();
  // The trace below reads args[0] and args[1], so a case needs at least two arguments. The last
  // two are well-formed command lines whose output cannot be written: an extension with no format,
  // and a folder that does not exist.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus", "-o", out},
      {"-o", out, "-e"},
      {"-o", out, "--color", "1,2"},
      {"-o", out, "--color", "256,0,0"},
      {"-o", out, "--color", "1,2,3,4"},
      {"-o", out, "--color", "-1,0,0"},
      {"-e", "x"},
      {"-o", (Dir / "out.gif").string()},
      {"-o", (Dir / "missing" / "out.png").string()},
  };
  for (const auto& args : cases) {
    const TRun run = Run(args);
    SCOPED_TRACE(args[0] + " " + args[1]);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err.find("implicurve-render: "), 0u);
    // One line break means the complaint is a single line, with no usage text after it.
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1);
    // Looks for the folder as well as the files: a refused run must not create the missing folder
    // on its way.
    for (const char* name : {"out.png", "out.gif", "missing"})
      EXPECT_FALSE(fs::exists(Dir / name)) << "no file left behind: " << name;
  }
}

TEST_F(RenderCliTest, HelpAndVersion) {
  // Help goes to standard output with status 0, and a find that returns 0 means the text begins
  // with the words. The fragments below pin what the help must mention, not its layout.
  const TRun help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.find("Usage: implicurve-render"), 0u);
  for (const char* words : {"equation or inequality", "A = B, A < B", "f = 0", "1 to 256", ".jpg"})
    EXPECT_NE(help.Out.find(words), std::string::npos) << words;
  const TRun version = Run({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.find("implicurve-render "), 0u);
}

// A raster picture loads only what it needs: no windowing system, no Unicode
// tables, no Qt, nor Cairo and libjpeg-turbo, which are loaded when asked for;
// the C++ runtime is linked in, except under the sanitizers, whose own
// runtime brings the shared one.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool RuntimeLinkedIn = false;
#else
// Decided by how this test is compiled, so it fits a renderer built with the same sanitizer
// setting.
inline constexpr bool RuntimeLinkedIn = true;
#endif

TEST_F(RenderCliTest, LinksNoLibraryARasterPictureDoesNotNeed) {
  // ldd lists the libraries loaded at start, including those that other libraries bring in. One
  // opened at run time does not appear, which is why Cairo and libjpeg-turbo can be used and still
  // be unwanted here.
  const TRun ldd = Shell("ldd " + Quote(IMPLICURVE_RENDER));
  ASSERT_EQ(ldd.Status, 0) << ldd.Err;
  // The tail up to the line break makes the match cover the rest of the entry, so that a failure
  // names the library and where it was found. The two patterns differ in libstdc++ alone.
  const std::regex unwanted(
      RuntimeLinkedIn
          ? R"((libX|libxcb|libicu|libQt|libcairo|libjpeg|libturbojpeg|libglib|libfontconfig|libstdc\+\+)[^\n]*)"
          : R"((libX|libxcb|libicu|libQt|libcairo|libjpeg|libturbojpeg|libglib|libfontconfig)[^\n]*)");
  std::smatch found;
  EXPECT_FALSE(std::regex_search(ldd.Out, found, unwanted)) << found.str();
}

TEST_F(RenderCliTest, ColourAppliesToTheStartsAfterIt) {
  const fs::path out = Dir / "out.ppm";
  // The axes are off because the vertical one, x = 0, would lie in the very column that is
  // searched below. The first circle comes before --color and so keeps the start-up colour.
  const TRun run = Run({"--no-axes", "-e", "x^2+y^2-4", "--color", "0,255,0", "-e", "x^2+y^2-9", "-o", out});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const TPpm ppm{ReadFile(out)};
  ASSERT_EQ(ppm.Bytes.size(), TPpm::Header + 500u * 500u * 3u);
  EXPECT_EQ(ppm.Bytes.substr(0, TPpm::Header), "P6\n500 500\n255\n");
  EXPECT_EQ(ppm.At(0, 0), (std::array<int, 3>{200, 0, 0})) << "progress mark";
  // Down column 250 (x = 0): first the outer circle in the later colour, then
  // the inner one in the start-up colour.
  int row = 0;
  while (row < 500 && ppm.At(250, row) == std::array<int, 3>{255, 255, 255}) ++row;
  // There are 50 rows to a unit and y = 5 is at the top, so radius 3 is met at row (5 - 3) * 50 =
  // 100 and radius 2 at row 150. The second search goes on from the first hit, which also proves
  // that the green circle is the outer one.
  EXPECT_NEAR(row, 100, 2);
  EXPECT_EQ(ppm.At(250, row), (std::array<int, 3>{0, 255, 0}));
  while (row < 500 && ppm.At(250, row) != std::array<int, 3>{0, 0, 200}) ++row;
  EXPECT_NEAR(row, 150, 2);
}

// Draws args to out and returns the file's bytes. It expects status 0, so it suits command lines
// without an error message; a failure is recorded but does not end the calling test.
std::string Ppm(const RenderCliTest& test, const fs::path& out, const std::vector<std::string>& args) {
  std::vector<std::string> full = args;
  full.insert(full.end(), {"-o", out.string()});
  const TRun run = test.Run(full);
  EXPECT_EQ(run.Status, 0) << run.Err;
  return ReadFile(out);
}

// A parameter holds the double its text reads to, so the picture is the one of
// the equation with the number written in.
TEST_F(RenderCliTest, ParameterPicturesEqualTheNumberWrittenIn) {
  struct TCase {
    std::vector<std::string> WithParameters;
    std::vector<std::string> WithNumbers;
  };
  // Besides plain values, the cases cover a name in either case (z set, Z used), the form
  // --param=K=1.5 where the first = ends the option and the second the name, blanks around a
  // value, and a later --param that replaces R for the equations after it but not for the one
  // before.
  const TCase cases[] = {
      {{"--param", "R=2", "-e", "x^2+y^2-R"}, {"-e", "x^2+y^2-2"}},
      {{"--param", "t=0.07", "-e", "y-sin(x)-t"}, {"-e", "y-sin(x)-0.07"}},
      {{"--param=K=1.5", "-e", "y-x*K"}, {"-e", "y-x*1.5"}},
      {{"--param", "S=3", "--param", "z= .5 ", "-e", "x*S-y*Z"}, {"-e", "x*3-y*0.5"}},
      {{"--param", "N=1e-3", "-e", "x*y-N"}, {"-e", "x*y-0.001"}},
      {{"--param", "R=1", "-e", "x^2+y^2-R", "--param", "R=4", "-e", "x^2+y^2-R"},
       {"-e", "x^2+y^2-1", "-e", "x^2+y^2-4"}},
      {{"--param", "R=-1", "--no-axes", "-e", "x^2+y^2+R"}, {"--no-axes", "-e", "x^2+y^2-1"}},
  };
  const fs::path out = Dir / "out.ppm";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.WithNumbers.back());
    const std::string withParameters = Ppm(*this, out, c.WithParameters);
    const std::string withNumbers = Ppm(*this, out, c.WithNumbers);
    // Two empty strings would compare equal, so the size is settled first.
    ASSERT_EQ(withParameters.size(), TPpm::Header + 500u * 500u * 3u);
    EXPECT_TRUE(withParameters == withNumbers) << "the pictures differ";
  }
  // Shows that a parameter has an effect at all: were --param ignored, both sides would be drawn
  // with R = 0 and come out the same.
  EXPECT_NE(Ppm(*this, out, {"--param", "R=2", "-e", "x^2+y^2-R"}), Ppm(*this, out, {"-e", "x^2+y^2-R"}))
      << "a parameter left out is 0";
}

TEST_F(RenderCliTest, CommandLineAdditions) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    int Status;
    std::string Err;                  // the whole of standard error
    std::vector<const char*> Written; // the files left in the folder
  };
  const std::string dir = Dir.string() + "/";
  const std::string program = "implicurve-render: ";
  // The limits are tested from both sides: 4096 * 4 = 16384 is still allowed and 4097 * 4 = 16388
  // is not. Likewise F4 8F BF BF is U+10FFFF, the last character, while F4 90 80 80 would be
  // U+110000. That accepted case ends with status 0 although its equation could not be drawn,
  // because saving a session without a picture reports no equation errors.
  const TCase cases[] = {
      {"upper-case extension", {"-o", dir + "out.PNG"}, 0, "", {"out.PNG"}},
      {"upper-case PPM", {"-o", dir + "out.Ppm"}, 0, "", {"out.Ppm"}},
      {"parameter in lower case", {"--param", "r=2", "-e", "x^2+y^2-r", "-o", dir + "out.png"}, 0, "", {"out.png"}},
      {"settings before the default equation",
       {"--param", "T=1", "--color", "1,2,3", "-o", dir + "out.png"},
       0,
       "",
       {"out.png"}},
      {"--color after the last equation",
       {"-e", "x", "--color", "1,2,3", "-o", dir + "out.png"},
       2,
       program + "--color after the last equation applies to no equation; put it before the -e it is for "
                 "(try --help)\n",
       {}},
      {"--param after the last equation",
       {"-o", dir + "out.png", "-e", "x", "--param", "R=1"},
       2,
       program + "--param after the last equation applies to no equation; put it before the -e it is for "
                 "(try --help)\n",
       {}},
      {"unknown parameter",
       {"--param", "Q=1", "-o", dir + "out.png"},
       2,
       program + "bad parameter 'Q=1': expected NAME=VALUE, NAME one of T R S Z K N, VALUE a number (try --help)\n",
       {}},
      {"parameter not a number",
       {"--param", "R=1..2", "-o", dir + "out.png"},
       2,
       program + "bad parameter 'R=1..2': expected NAME=VALUE, NAME one of T R S Z K N, VALUE a number "
                 "(try --help)\n",
       {}},
      {"parameter beyond the doubles",
       {"--param", "R=1e400", "-o", dir + "out.png"},
       2,
       program + "bad parameter 'R=1e400': the value overflows: a double holds at most 1.7976931348623157e308 "
                 "(try --help)\n",
       {}},
      {"parameter just beyond the doubles",
       {"--param", "R=1.8e308", "-o", dir + "out.png"},
       2,
       program + "bad parameter 'R=1.8e308': the value overflows: a double holds at most 1.7976931348623157e308 "
                 "(try --help)\n",
       {}},
      {"parameter without a value",
       {"--param", "R", "-o", dir + "out.png"},
       2,
       program + "bad parameter 'R': expected NAME=VALUE, NAME one of T R S Z K N, VALUE a number (try --help)\n",
       {}},
      {"session with an equation",
       {"--session", dir + "s.json", "-e", "x", "-o", dir + "out.png"},
       2,
       program + "--session cannot be combined with -e: the session holds the curves and the window (try --help)\n",
       {}},
      {"session with a bound",
       {"--x1=2", "--session", dir + "s.json", "-o", dir + "out.png"},
       2,
       program + "--session cannot be combined with --x1: the session holds the curves and the window "
                 "(try --help)\n",
       {}},
      {"missing session",
       {"--session", dir + "s.json", "-o", dir + "out.png"},
       2,
       program + "cannot read '" + dir + "s.json': No such file or directory\n",
       {}},
      {"session that is a folder",
       {"--session", dir + "sub.png", "-o", dir + "out.png"},
       2,
       program + "cannot read '" + dir + "sub.png': Is a directory\n",
       {}},
      {"both to standard output",
       {"--save-session", "-", "-o", "-"},
       2,
       program + "the picture and the session cannot both go to standard output (try --help)\n",
       {}},
      {"session only", {"--save-session", dir + "s.json"}, 0, "", {"s.json"}},
      {"session and picture",
       {"--save-session", dir + "s.json", "-e", "sinx", "-o", dir + "out.png"},
       1,
       "Chybny vyraz\n  sinx\n     ^\n  hint: write sin(x)\n",
       {"out.png", "s.json"}},
      {"session of an unread window",
       {"--x1", "abc", "--save-session", dir + "s.json", "-o", dir + "out.png"},
       2,
       program + "cannot save the session: a bound does not read (Chybne cislo)\n",
       {}},
      {"session of a byte that is not UTF-8",
       {"-e", "x\xC7", "--save-session", dir + "s.json"},
       2,
       program + "equation 1 is not UTF-8 text\n",
       {}},
      {"session of an overlong NUL",
       {"-e", "x", "-e", "x\xC0\x80", "--save-session", dir + "s.json"},
       2,
       program + "equation 2 is not UTF-8 text\n",
       {}},
      {"session of an overlong slash",
       {"-e", "x\xE0\x80\xAF", "--save-session", dir + "s.json"},
       2,
       program + "equation 1 is not UTF-8 text\n",
       {}},
      {"session of a surrogate",
       {"-e", "x\xED\xA0\x80", "--save-session", dir + "s.json"},
       2,
       program + "equation 1 is not UTF-8 text\n",
       {}},
      {"session beyond U+10FFFF",
       {"-e", "x\xF4\x90\x80\x80", "--save-session", dir + "s.json"},
       2,
       program + "equation 1 is not UTF-8 text\n",
       {}},
      {"session of the largest character",
       {"-e", "x\xF4\x8F\xBF\xBF", "--save-session", dir + "s.json"},
       0,
       "",
       {"s.json"}},
      // Echoed text keeps its control characters from the terminal.
      {"escape in an option",
       {"--\x1b[31m", "-o", dir + "out.png"},
       2,
       program + "unknown option '--\\x1b[31m' (try --help)\n",
       {}},
      {"line break in a file name",
       {"-o", dir + "missing/a\nb.png"},
       2,
       program + "cannot write '" + dir + "missing/a\\x0ab.png': No such file or directory\n",
       {}},
      // Checked before the Start: its message never comes.
      {"missing folder before the Start",
       {"-e", "sinx", "-o", dir + "missing/out.png"},
       2,
       program + "cannot write '" + dir + "missing/out.png': No such file or directory\n",
       {}},
      {"a folder as the picture",
       {"-e", "sinx", "-o", dir + "sub.png"},
       2,
       program + "cannot write '" + dir + "sub.png': it is a folder\n",
       {"sub.png"}},
      {"size", {"--size", "7x5", "--threads", "2", "-o", dir + "out.png"}, 0, "", {"out.png"}},
      {"size as large as allowed", {"--size", "16384X1", "-o", dir + "out.png"}, 0, "", {"out.png"}},
      {"size of 0",
       {"--size", "0x5", "-o", dir + "out.png"},
       2,
       program + "bad size '0x5': expected WxH with each side from 1 to 16384 (try --help)\n",
       {}},
      {"size too large",
       {"--size", "16385x5", "-o", dir + "out.png"},
       2,
       program + "bad size '16385x5': expected WxH with each side from 1 to 16384 (try --help)\n",
       {}},
      {"size without a height",
       {"--size", "500", "-o", dir + "out.png"},
       2,
       program + "bad size '500': expected WxH with each side from 1 to 16384 (try --help)\n",
       {}},
      {"scale", {"--scale", "2", "--size", "7x5", "-o", dir + "out.png"}, 0, "", {"out.png"}},
      {"scale up to the largest side", {"--scale=4", "--size", "4096x3", "-o", dir + "out.ppm"}, 0, "", {"out.ppm"}},
      {"scale past the largest side",
       {"--scale", "4", "--size", "4097x3", "-o", dir + "out.png"},
       2,
       program + "--scale 4 makes the picture 16388x12 pixels; each side may be at most 16384 (try --help)\n",
       {}},
      {"scale of the default size past the largest side",
       {"--size", "9000x1", "--scale", "2", "-o", dir + "out.png"},
       2,
       program + "--scale 2 makes the picture 18000x2 pixels; each side may be at most 16384 (try --help)\n",
       {}},
      {"scale 0",
       {"--scale", "0", "-o", dir + "out.png"},
       2,
       program + "bad scale '0': expected a whole number from 1 to 4 (try --help)\n",
       {}},
      {"scale 5",
       {"--scale", "5", "-o", dir + "out.png"},
       2,
       program + "bad scale '5': expected a whole number from 1 to 4 (try --help)\n",
       {}},
      {"scale of a vector picture",
       {"--scale", "2", "-o", dir + "out.svg"},
       2,
       program + "--scale is for raster pictures (.png, .ppm, .bmp, .jpg): an SVG or PDF picture scales by "
                 "itself (try --help)\n",
       {}},
      {"scale 1 of a vector picture", {"--scale", "1", "-o", dir + "out.svg"}, 0, "", {"out.svg"}},
      {"no threads",
       {"--threads", "0", "-o", dir + "out.png"},
       2,
       program + "bad thread count '0': expected a whole number from 1 to 256 (try --help)\n",
       {}},
      {"certified, never 0", {"--certified", "-e", "1/(x^2+y^2-4)", "-o", dir + "out.png"}, 0, "", {"out.png"}},
      {"certified outside a domain", {"--certified", "-e", "y-ln(x)", "-o", dir + "out.png"}, 0, "", {"out.png"}},
      {"certified faulty text",
       {"--certified", "-e", "x^^2", "-o", dir + "out.png"},
       1,
       "Chybny vyraz\n  x^^2\n    ^\n",
       {"out.png"}},
      {"certified with a session",
       {"--session", dir + "s.json", "--certified", "-o", dir + "out.png"},
       2,
       program + "--session cannot be combined with --certified: the session holds the curves and the window "
                 "(try --help)\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from an empty folder, so a session saved by one is not there for another
    // that expects it missing. remove_all is needed because sub.png is a folder.
    for (const auto& entry : fs::directory_iterator(Dir)) fs::remove_all(entry.path());
    // A folder with a picture's name, for the cases that read a session from a folder or write a
    // picture over one.
    fs::create_directory(Dir / "sub.png");
    const TRun run = Run(c.Args);
    // The run's own captures are removed before the folder is listed, which leaves what the
    // renderer wrote and sub.png.
    fs::remove(Dir / "out.txt");
    fs::remove(Dir / "err.txt");
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Err, c.Err);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(Dir)) written.push_back(entry.path().filename().string());
    std::vector<std::string> expected(c.Written.begin(), c.Written.end());
    // sub.png is there after every case, so it is added unless the case names it already; a second
    // entry would make the lists differ.
    if (std::find(expected.begin(), expected.end(), "sub.png") == expected.end()) expected.push_back("sub.png");
    // A directory is listed in no particular order, so both sides are sorted. Comparing whole
    // lists also catches a temporary file left behind.
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
  }
}

TEST_F(RenderCliTest, StandardOutputTakesThePng) {
  const TRun toFile = Run({"-e", "x^2-y", "-o", (Dir / "out.png").string()});
  const std::string file = ReadFile(Dir / "out.png");
  const TRun toOut = Run({"-e", "x^2-y", "-o", "-"});
  EXPECT_EQ(toOut.Status, 0);
  EXPECT_EQ(toOut.Err, "");
  EXPECT_EQ(toOut.Out.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // Equality with the file shows that standard output carries the picture and nothing else,
  // neither a notice nor a changed line ending.
  EXPECT_TRUE(toOut.Out == file);
  const TRun named = Run({"-e", "x^2-y", "-o", "/dev/stdout"});
  EXPECT_EQ(named.Status, 0) << named.Err;
  EXPECT_TRUE(named.Out == file) << "a device's name takes PNG too";
}

// A failed write keeps what the user had: the file, the symlink, the device.
TEST_F(RenderCliTest, FailedWritesLoseNothing) {
  struct TCase {
    const char* Name;
    const char* Output;
    std::string Prefix; // the shell's limits for the run
    std::string Reason;
  };
  // Writing to /dev/full fails with a full device. The limit of 64 blocks is at most 64 KiB, far
  // below the 750015 bytes of the default PPM; a PNG might be small enough to fit, so the limited
  // cases use .ppm.
  const TCase cases[] = {
      {"/dev/full through a symlink", "full.png", "", "No space left on device"},
      {"file-size limit", "old.ppm", "ulimit -f 64; ", "File too large"},
      {"file-size limit through a symlink", "link.ppm", "ulimit -f 64; ", "File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Made anew for each case, since create_symlink throws when the name exists; the end of the
    // loop removes all three. link.ppm holds a relative target, which is resolved in its own
    // folder and so reaches this old.ppm.
    std::ofstream(Dir / "old.ppm") << "old picture";
    fs::create_symlink("/dev/full", Dir / "full.png");
    fs::create_symlink("old.ppm", Dir / "link.ppm");
    const TRun run = Run({"-o", (Dir / c.Output).string()}, c.Prefix);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "implicurve-render: cannot write '" + (Dir / c.Output).string() + "': " + c.Reason + "\n");
    // Checked after every case: when the output is link.ppm, the file at risk is the one behind
    // the link. The checks that follow make sure that the links were not replaced by plain files.
    EXPECT_EQ(ReadFile(Dir / "old.ppm"), "old picture");
    EXPECT_TRUE(fs::is_symlink(Dir / "full.png"));
    EXPECT_TRUE(fs::is_symlink(Dir / "link.ppm"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Dir)) ++files;
    EXPECT_EQ(files, 5u) << "the three, out.txt and err.txt: no temporary file left";
    // Removing a symlink takes away the link and not what it points to, so /dev/full stays.
    for (const char* name : {"old.ppm", "full.png", "link.ppm"}) fs::remove(Dir / name);
  }
}

// A session, and the command line's equations alike, are drawn as the
// desktop program redraws its list: a curve that ends with a message ends
// only itself, and every message is printed.
TEST_F(RenderCliTest, CurvesEndOnlyThemselves) {
  const fs::path session = Dir / "s.json";
  const std::string out = (Dir / "out.ppm").string();
  // Saving alone succeeds even though two of the three curves will end with a message: those come
  // when the session is drawn.
  ASSERT_EQ(Run({"--no-axes", "-e", "y-ln(x)", "-e", "x^2+y^2-4", "-e", "y/x", "--x1=-1", "--x2=1", "--save-session",
                 session.string()})
                .Status,
            0);
  const TRun run = Run({"--session", session.string(), "-o", out});
  EXPECT_EQ(run.Status, 1);
  const std::string hint = "  hint: tick Certified (--certified) to draw only where f is defined\n";
  // The messages stand in the order of the curves, and the circle between them adds nothing. The
  // first failure is at the window's corner, x = -1, y = 5.
  EXPECT_EQ(run.Err, "Nepřípustný argument logaritmu\n  y-ln(x)\n    ^\n  at x = -1, y = 5\n" + hint +
                         "Dělení nulou\n  y/x\n   ^\n  at x = 8.604228440844963e-16, y = 5.02\n" + hint);
  const std::string picture = ReadFile(out);
  // The circle is drawn between the two.
  const std::string circle = Ppm(*this, Dir / "circle.ppm", {"--no-axes", "-e", "x^2+y^2-4", "--x1=-1", "--x2=1"});
  // Both pictures are read at the same offsets below, and compare throws when an offset lies past
  // the end of the string.
  ASSERT_EQ(picture.size(), circle.size());
  int circlePixels = 0;
  // The length of 3 is given because the colour (0, 0, 200) begins with zero bytes, which would
  // end a plain C string at once.
  for (std::size_t i = TPpm::Header; i < circle.size(); i += 3)
    circlePixels += circle.compare(i, 3, "\0\0\xc8", 3) == 0;
  int drawn = 0;
  // Counts just the circle's pixels instead of comparing whole pictures, since the two curves that
  // end early may leave marks of their own.
  for (std::size_t i = TPpm::Header; i < circle.size(); i += 3)
    drawn += circle.compare(i, 3, "\0\0\xc8", 3) == 0 && picture.compare(i, 3, "\0\0\xc8", 3) == 0;
  // Guards the comparison below, which would hold trivially if no pixel had the circle's colour.
  EXPECT_GT(circlePixels, 100);
  EXPECT_EQ(drawn, circlePixels) << "every pixel of the circle";
  // The command line that saved the session draws the same: each message as
  // its curve ends, and the same picture.
  const std::string direct = (Dir / "direct.ppm").string();
  const TRun line =
      Run({"--no-axes", "-e", "y-ln(x)", "-e", "x^2+y^2-4", "-e", "y/x", "--x1=-1", "--x2=1", "-o", direct});
  EXPECT_EQ(line.Status, 1);
  EXPECT_EQ(line.Err, run.Err);
  EXPECT_TRUE(ReadFile(direct) == picture) << "the pictures differ";
}

// The session a command line saves draws its picture again, at the
// session's raster size.
TEST_F(RenderCliTest, SessionsDrawTheSamePicture) {
  const fs::path session = Dir / "s.json";
  // The window is lopsided, so bounds that were swapped or lost in the session would change the
  // picture. The colour and t come after the first equation and must be kept for the second alone.
  const std::vector<std::string> curves = {
      "--x1", "-6",        "--x2",    "6.5",     "--y1",    "-4",    "--y2", "0.1",        "--param",  "R=2",
      "-e",   "x^2+y^2-R", "--color", "0,140,0", "--param", "t=0.5", "-e",   "y-sin(x)*t", "--no-axes"};
  std::vector<std::string> save = curves;
  save.insert(save.end(), {"--save-session", session.string()});
  // One run both draws and saves, so the picture and the session come from the same reading of the
  // options.
  const std::string direct = Ppm(*this, Dir / "direct.ppm", save);
  const std::string again = Ppm(*this, Dir / "again.ppm", {"--session", session.string()});
  ASSERT_EQ(direct.size(), TPpm::Header + 500u * 500u * 3u);
  EXPECT_TRUE(direct == again) << "the pictures differ";

  std::string text = ReadFile(session);
  // The 12 characters replaced are the key, the colon, the blank and the number. The search
  // depends on that spacing: if the session is written differently, find returns npos and replace
  // throws.
  text.replace(text.find("\"width\": 500"), 12, "\"width\": 400");
  std::ofstream(session) << text;
  const std::string small = Ppm(*this, Dir / "small.ppm", {"--session", session.string()});
  EXPECT_EQ(small.size(), TPpm::Header + 400u * 500u * 3u) << "the session's raster size";
  EXPECT_EQ(small.substr(0, TPpm::Header), "P6\n400 500\n255\n");

  // The second comma of the third line is the fault. After two blanks the key takes columns 3 to
  // 11, the colon 12, the 1 column 14 and the commas 15 and 16, which is where the message must
  // point.
  std::ofstream(session) << "{\n  \"format\": \"implicurve-session\",\n  \"version\": 1,,\n}";
  const TRun bad = Run({"--session", session.string(), "-o", (Dir / "bad.ppm").string()});
  EXPECT_EQ(bad.Status, 2);
  EXPECT_EQ(bad.Err, "implicurve-render: session '" + session.string() +
                         "': line 3, column 16: syntax error while parsing object key - unexpected ','; expected "
                         "string literal\n");
  // A session that does not read stops the run before the picture is begun, so not even an empty
  // file appears.
  EXPECT_FALSE(fs::exists(Dir / "bad.ppm"));
}

} // namespace
