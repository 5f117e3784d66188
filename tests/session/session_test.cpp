// Session files: what is written reads back to the same session, bit for bit,
// and every text that is not a session is refused with a message that points
// at the fault.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "session/session.h"
#include "session/utf8.h"

namespace {

// Compares the bytes, because == takes -0.0 and 0.0 for equal and would miss a lost sign.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SessionTest, RoundTripKeepsEveryBit) {
  TSession session;
  // Values that a careless number format loses: a negative zero, a fraction with no exact binary
  // form, the smallest subnormal and the largest finite double.
  session.Window = {-0.0, 0.1, std::numeric_limits<double>::denorm_min(), 1.7976931348623157e308};
  TCurve plain;
  TCurve family;
  // Holds quotes, and a backslash followed by the letter n, not a line break. Both need escaping
  // in JSON; without it the text would break off or come back changed.
  family.Equation = "x^2+y^2-R*t/\"K\"\\n";
  family.Colour = {255, 0, 7};
  family.ShowAxes = false;
  family.Params = {1.0 / 3.0, -2.5e-300, 0.07, -0.0, 1e300, 6.0};
  family.Mode = TDrawMode::Certified;
  TCurve empty;
  // An empty equation is a valid value and must survive, rather than be taken for a missing field.
  empty.Equation = "";
  session.Curves = {plain, family, empty};

  const std::string text = WriteSession(session);
  const TSessionRead read = ReadSession(text);
  // ASSERT stops the test here on a failed read, since the lines below index into the curves.
  ASSERT_EQ(read.Problem, "");
  EXPECT_EQ(read.Session, session);
  const TWindow& window = read.Session.Window;
  // Checked bit by bit on top of the comparison above, for the bounds where a sign or a last digit
  // is easily lost.
  for (auto [got, want] : {std::pair{window.XMin, -0.0}, {window.XMax, 0.1}, {window.YMin, session.Window.YMin}})
    EXPECT_TRUE(SameBits(got, want)) << got;
  for (std::size_t i = 0; i < ParameterCount; ++i)
    EXPECT_TRUE(SameBits(read.Session.Curves[1].Params[i], family.Params[i]));
  // Writing what was read gives the same text again, so repeated saving and opening does not make
  // a file drift.
  EXPECT_EQ(WriteSession(read.Session), text);

  // A session with no curves is also a valid file, not a failure.
  const TSessionRead none = ReadSession(WriteSession(TSession{}));
  EXPECT_EQ(none.Problem, "");
  EXPECT_TRUE(none.Session.Curves.empty());
}

// Relations keep the text as typed, blanks and signs included; a region is
// marked as one, whatever the Certified choice (connectives, chains, "!=" and
// "if" make regions too), and a hand-written "region" reads back.
TEST(SessionTest, RelationsRoundTripAsTyped) {
  TSession session;
  TCurve disk;
  // The escape is the three UTF-8 bytes of the sign for less than or equal.
  disk.Equation = "x^2 + y^2 \xE2\x89\xA4 4";
  // The same function sets the mode of both curves. This inequality gives Region although
  // certified is false; the equation below with certified true gives Certified.
  disk.Mode = StartMode(disk.Equation, false);
  TCurve circle;
  // The leading tab and trailing blank are deliberate: trimming on either the way out or the way
  // in would fail the comparison.
  circle.Equation = "\tx^2 + y^2 = 4 ";
  circle.Mode = StartMode(circle.Equation, true);
  session.Curves = {disk, circle};
  EXPECT_EQ(disk.Mode, TDrawMode::Region);
  EXPECT_EQ(circle.Mode, TDrawMode::Certified);
  // Each text is tried with both choices of certified and must give Region both times. The 6 texts
  // add 12 curves to the 2 above, and all 14 go through the round trip.
  for (const char* compound : {"x^2 + y^2 < 4 && y > 0", "0 < y < x", "y = x \xE2\x88\xA8 y = -x",
                               "\xC2\xAC(x^2 + y^2 < 1)", "if(x < 0, -1, 1) = y", "y != x"})
    for (const bool certified : {false, true}) {
      TCurve curve;
      curve.Equation = compound;
      curve.Mode = StartMode(curve.Equation, certified);
      EXPECT_EQ(curve.Mode, TDrawMode::Region) << compound;
      session.Curves.push_back(curve);
    }

  const std::string text = WriteSession(session);
  EXPECT_NE(text.find(R"("mode": "region")"), std::string::npos) << text;
  // In the raw string \t is a backslash and a letter, so this looks for the tab in its escaped
  // form in the file.
  EXPECT_NE(text.find(R"("equation": "\tx^2 + y^2 = 4 ")"), std::string::npos) << text;
  const TSessionRead read = ReadSession(text);
  ASSERT_EQ(read.Problem, "");
  EXPECT_EQ(read.Session, session);
}

// The smallest session a person would write: parameters may be left out and
// read 0, integers serve as bounds.
TEST(SessionTest, HandWrittenSession) {
  const TSessionRead read = ReadSession(R"({
    "format": "implicurve-session", "version": 1,
    "window": {"xmin": -6, "xmax": 6, "ymin": -6, "ymax": 6.5},
    "raster": {"width": 500, "height": 500},
    "curves": [{"equation": "x^2+y^2-R", "colour": [0, 140, 0], "axes": true, "mode": "sign-change",
                "parameters": {"R": 4}}]
  })");
  ASSERT_EQ(read.Problem, "");
  // The bounds are written as integers such as -6 and must arrive as the same doubles.
  EXPECT_EQ(read.Session.Window, (TWindow{-6, 6, -6, 6.5}));
  ASSERT_EQ(read.Session.Curves.size(), 1u);
  // Parameters are matched by name and not by position: R alone in the text lands in the second
  // slot, and the five left out read 0.
  EXPECT_EQ(read.Session.Curves[0].Params, (TParameters{0, 4, 0, 0, 0, 0}));
  EXPECT_EQ(read.Session.Curves[0].Colour, (TRgb{0, 140, 0}));
  EXPECT_TRUE(read.Session.Curves[0].Visible) << "a curve without \"visible\" is shown";
}

// Only a hidden curve writes "visible": a session of shown curves is the text
// an older reader of version 1 takes, and a hidden one reads back hidden.
TEST(SessionTest, VisibleFlagIsWrittenOnlyForHiddenCurves) {
  TSession session;
  TCurve shown, hidden;
  hidden.Equation = "x-y";
  hidden.Visible = false;
  session.Curves = {shown};
  // Searches the whole text, so it holds only while no equation in the session contains the word.
  EXPECT_EQ(WriteSession(session).find("visible"), std::string::npos);
  session.Curves = {shown, hidden};
  const std::string text = WriteSession(session);
  // The shown curve comes first, so reading also proves that the flag belongs to its own curve and
  // does not carry over to the other.
  EXPECT_NE(text.find("\"visible\": false"), std::string::npos);
  const TSessionRead read = ReadSession(text);
  ASSERT_EQ(read.Problem, "");
  EXPECT_EQ(read.Session, session);
  EXPECT_TRUE(read.Session.Curves[0].Visible);
  EXPECT_FALSE(read.Session.Curves[1].Visible);
}

// The look (axes style, aspect, points shown) is optional: written only where it is not
// the default, so that a session of the default look is the same text as before.
TEST(SessionTest, LookFieldsAreOptionalAndRoundTrip) {
  TSession session;
  TCurve paper;
  paper.AxesStyle = TAxesStyle::Paper;
  // One curve keeps the default axes style and the other does not, so the style has to be kept for
  // each curve, while aspect and points belong to the session.
  session.Curves = {TCurve{}, paper};
  session.Aspect = TAspect::Equal;
  session.ShowPoints = true;
  const std::string text = WriteSession(session);
  EXPECT_NE(text.find("\"aspect\": \"equal\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"points\": true"), std::string::npos) << text;
  EXPECT_NE(text.find("\"axes_style\": \"paper\""), std::string::npos) << text;
  const TSessionRead read = ReadSession(text);
  ASSERT_EQ(read.Problem, "");
  EXPECT_EQ(read.Session, session);

  // The opposite case: with everything at its default, none of the three names may appear in the
  // text.
  TSession plain;
  plain.Curves = {TCurve{}};
  const std::string plainText = WriteSession(plain);
  EXPECT_EQ(plainText.find("aspect"), std::string::npos);
  EXPECT_EQ(plainText.find("axes_style"), std::string::npos);
  EXPECT_EQ(plainText.find("points"), std::string::npos);

  // Defaults written out by hand are accepted as well, though the writer would leave them out.
  const TSessionRead spelledOut = ReadSession(R"({"format": "implicurve-session", "version": 1,
    "window": {"xmin": -5, "xmax": 5, "ymin": -5, "ymax": 5}, "raster": {"width": 500, "height": 500},
    "aspect": "free", "points": false, "curves": [{"equation": "x", "colour": [1, 2, 3], "axes": true, "mode": "sign-change",
                                  "axes_style": "described"}]})");
  ASSERT_EQ(spelledOut.Problem, "");
  EXPECT_EQ(spelledOut.Session.Aspect, TAspect::Free);
  EXPECT_FALSE(spelledOut.Session.ShowPoints);
  EXPECT_EQ(spelledOut.Session.Curves.at(0).AxesStyle, TAxesStyle::Described);
}

std::string WithCurve(const std::string& curve) {
  return R"({"format": "implicurve-session", "version": 1,
"window": {"xmin": -5, "xmax": 5, "ymin": -5, "ymax": 5}, "raster": {"width": 500, "height": 500},
"curves": [)" +
         curve + "]}";
}

// The whole session is one line and the window text starts at column 58, so in the huge bound row
// 1e400 begins at column 79. The text is pasted as it is, which lets the aspect row close the
// window and add another top-level field after it.
std::string WithWindow(const std::string& window) {
  return R"({"format": "implicurve-session", "version": 1, "window": )" + window +
         R"(, "raster": {"width": 500, "height": 500}, "curves": []})";
}

// Only the raster varies. Its errors are found after parsing and are named by their path, so the
// line break here does not matter to the expected messages.
std::string WithRaster(const std::string& raster) {
  return R"({"format": "implicurve-session", "version": 1, "window": {"xmin": -5, "xmax": 5, "ymin": -5, "ymax": 5},
"raster": )" +
         raster + R"(, "curves": []})";
}

// A curve with just the required fields. It serves as the valid part of a row, for instance as
// curve 0 in front of a faulty curve 1.
const std::string GoodCurve = R"({"equation": "x", "colour": [1, 2, 3], "axes": true, "mode": "sign-change"})";

TEST(SessionTest, MalformedSessionsAreRefusedWithThePlace) {
  struct TCase {
    const char* Name;
    std::string Text;
    // The complete message, compared word for word: any change in wording, in the parser's or in
    // the session reader's, shows up here.
    std::string Problem;
  };
  const TCase cases[] = {
      {"empty", "",
       "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', or a literal"},
      {"bad JSON on line 3", "{\n  \"version\": 1,\n  \"window\": [1,,2]\n}",
       "line 3, column 16: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"},
      {"cut short", WithCurve(GoodCurve).substr(0, 60),
       "line 2, column 14: syntax error while parsing object key - invalid string: missing closing quote; last "
       "read: '\"x'; expected string literal"},
      {"not UTF-8", WithCurve("{\"equation\": \"x\xff\"}"),
       "line 3, column 27: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
       "'\"x\xff'"},
      {"overlong UTF-8", WithCurve("{\"equation\": \"x\xc0\x80\"}"),
       "line 3, column 27: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
       "'\"x\xc0'"},
      {"not an object", "[1, 2]", "/: expected an object"},
      {"no format", R"({"version": 1})", "/: missing field \"format\""},
      {"another format", R"({"format": "x", "version": 1, "window": 0, "raster": 0, "curves": 0})",
       "/format: not an implicurve session; expected \"implicurve-session\""},
      {"version 2", R"({"format": "implicurve-session", "version": 2, "window": 0, "raster": 0, "curves": 0})",
       "/version: unsupported version 2; this program reads version 1"},
      {"version as text", R"({"format": "implicurve-session", "version": "1", "window": 0, "raster": 0, "curves": 0})",
       "/version: unsupported version \"1\"; this program reads version 1"},
      {"unknown field", R"({"format": "implicurve-session", "version": 1, "window": 0, "raster": 0, "curves": 0,
                          "zoom": 2})",
       "/zoom: unknown field"},
      {"window missing a bound", WithWindow(R"({"xmin": -5, "xmax": 5, "ymin": -5})"),
       "/window: missing field \"ymax\""},
      {"bound as text", WithWindow(R"({"xmin": "-5", "xmax": 5, "ymin": -5, "ymax": 5})"),
       "/window/xmin: expected a number"},
      {"bound null", WithWindow(R"({"xmin": null, "xmax": 5, "ymin": -5, "ymax": 5})"),
       "/window/xmin: expected a number"},
      {"huge bound", WithWindow(R"({"xmin": -5, "xmax": 1e400, "ymin": -5, "ymax": 5})"),
       "line 1, column 79: number overflow parsing '1e400'"},
      {"negative width", WithRaster(R"({"width": -500, "height": 500})"),
       "/raster/width: expected a whole number from 1 to 16384"},
      {"zero height", WithRaster(R"({"width": 500, "height": 0})"),
       "/raster/height: expected a whole number from 1 to 16384"},
      {"huge width", WithRaster(R"({"width": 18446744073709551616, "height": 500})"),
       "/raster/width: expected a whole number from 1 to 16384"},
      {"fractional width", WithRaster(R"({"width": 500.5, "height": 500})"),
       "/raster/width: expected a whole number from 1 to 16384"},
      {"curves not a list", WithCurve("").replace(WithCurve("").find("[]"), 2, "{}"),
       "/curves: expected a list of curves"},
      {"curve without colour", WithCurve(R"({"equation": "x", "axes": true, "mode": "sign-change"})"),
       "/curves/0: missing field \"colour\""},
      {"equation as number", WithCurve(R"({"equation": 2, "colour": [1, 2, 3], "axes": true, "mode": "sign-change"})"),
       "/curves/0/equation: expected a string"},
      {"equation as list", WithCurve(GoodCurve + R"(, {"equation": ["x"], "colour": [1, 2, 3], "axes": true,
                                                     "mode": "sign-change"})"),
       "/curves/1/equation: expected a string"},
      {"colour 256", WithCurve(R"({"equation": "x", "colour": [1, 256, 3], "axes": true, "mode": "sign-change"})"),
       "/curves/0/colour/1: expected a whole number from 0 to 255"},
      {"colour -1", WithCurve(R"({"equation": "x", "colour": [-1, 2, 3], "axes": true, "mode": "sign-change"})"),
       "/curves/0/colour/0: expected a whole number from 0 to 255"},
      {"two colour parts", WithCurve(R"({"equation": "x", "colour": [1, 2], "axes": true, "mode": "sign-change"})"),
       "/curves/0/colour: expected [red, green, blue], each 0 to 255"},
      {"axes as number", WithCurve(R"({"equation": "x", "colour": [1, 2, 3], "axes": 1, "mode": "sign-change"})"),
       "/curves/0/axes: expected true or false"},
      {"visible as number", WithCurve(R"({"equation": "x", "colour": [1, 2, 3], "axes": true, "mode": "sign-change",
                                          "visible": 0})"),
       "/curves/0/visible: expected true or false"},
      {"unknown mode", WithCurve(R"({"equation": "x", "colour": [1, 2, 3], "axes": true, "mode": "fast"})"),
       "/curves/0/mode: unknown mode \"fast\"; expected \"sign-change\", \"certified\" or \"region\""},
      {"unknown parameter", WithCurve(R"({"equation": "x", "colour": [1, 2, 3], "axes": true, "mode": "sign-change",
                                          "parameters": {"Q": 1}})"),
       "/curves/0/parameters/Q: unknown field"},
      {"lower-case parameter", WithCurve(R"({"equation": "x", "colour": [1, 2, 3], "axes": true,
                                             "mode": "sign-change", "parameters": {"r": 1}})"),
       "/curves/0/parameters/r: unknown field"},
      {"parameter as text", WithCurve(R"({"equation": "x", "colour": [1, 2, 3], "axes": true, "mode": "sign-change",
                                          "parameters": {"R": "1"}})"),
       "/curves/0/parameters/R: expected a number"},
      {"huge parameter", WithCurve(R"({"equation": "x", "colour": [1, 2, 3], "axes": true, "mode": "sign-change",
                                       "parameters": {"R": -2e308}})"),
       "line 4, column 60: number overflow parsing '-2e308'"},
      {"unknown axes style", WithCurve(R"({"equation": "x", "colour": [1, 2, 3], "axes": true, "mode": "sign-change",
                                           "axes_style": "grid"})"),
       "/curves/0/axes_style: unknown axes style \"grid\"; expected \"described\" or \"paper\""},
      {"unknown aspect", WithWindow("{\"xmin\": -5, \"xmax\": 5, \"ymin\": -5, \"ymax\": 5}, \"aspect\": \"square\""),
       "/aspect: unknown aspect \"square\"; expected \"free\" or \"equal\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSessionRead read = ReadSession(c.Text);
    EXPECT_EQ(read.Problem, c.Problem);
    // The result must equal a default session even when the fault comes late, as in curve 1 after
    // a good curve 0.
    EXPECT_EQ(read.Session, TSession{}) << "nothing of a bad session is kept";
  }
}

// What the writer would write and the reader refuse is refused by the writer
// instead: a session is never saved in a form that cannot be opened again.
TEST(SessionTest, UnreadableSessionsAreNeverWritten) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct TCase {
    const char* Name;
    // Damages one thing in a session that is otherwise fit to save.
    std::function<void(TSession&)> Spoil;
    std::string Reason;
  };
  // These messages count curves from 1, unlike the reader's paths: Curves[1] is "curve 2".
  // Parameters go by letter, so index 1 is R and index 5 is N.
  const TCase cases[] = {
      {"window NaN", [&](TSession& s) { s.Window.XMin = nan; }, "window xmin is not a finite number"},
      {"window infinite", [&](TSession& s) { s.Window.YMax = inf; }, "window ymax is not a finite number"},
      {"parameter NaN", [&](TSession& s) { s.Curves[1].Params[1] = nan; },
       "curve 2, parameter R is not a finite number"},
      {"parameter -infinity", [&](TSession& s) { s.Curves[0].Params[5] = -inf; },
       "curve 1, parameter N is not a finite number"},
      {"byte that is not UTF-8", [&](TSession& s) { s.Curves[1].Equation = "x\xff"; }, "equation 2 is not UTF-8 text"},
      {"overlong NUL", [&](TSession& s) { s.Curves[0].Equation = "x\xc0\x80"; }, "equation 1 is not UTF-8 text"},
  };
  // The process id keeps the name from clashing with another run, so the check that nothing exists
  // there speaks about this test alone.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("implicurve-unsaved-" + std::to_string(getpid()) + ".json");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSession session;
    session.Curves.resize(2);
    // Shows that the session is fit to save before Spoil, so the reason found afterwards comes
    // from the damage alone.
    EXPECT_EQ(UnsavableReason(session), "");
    c.Spoil(session);
    EXPECT_EQ(UnsavableReason(session), c.Reason);
    // The same refusal takes three forms: UnsavableReason returns it, WriteSession throws, and
    // SaveSession returns it behind the path.
    EXPECT_THROW(WriteSession(session), std::invalid_argument);
    EXPECT_EQ(SaveSession(path.string(), session), "cannot save '" + path.string() + "': " + c.Reason);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing written";
  }
  // The extremes that are finite are saved and read back equal.
  TSession extreme;
  // 4.9e-324 is rounded to the smallest subnormal double. Finite is the only demand on a bound, so
  // even these must pass.
  extreme.Window = {-1.7976931348623157e308, 1.7976931348623157e308, -4.9e-324, 4.9e-324};
  extreme.Curves.resize(1);
  // Adds to the extremes a negative zero and 1e-310, which is subnormal and so has fewer
  // significant bits than a normal double.
  extreme.Curves[0].Params = {1.7976931348623157e308, -1.7976931348623157e308, 4.9e-324, -0.0, 1e-310, 0.07};
  // Ends in U+10FFFF, the last code point there is, in four bytes, and U+017E in two: the writer
  // must not refuse valid text at the edge.
  extreme.Curves[0].Equation = "x\xf4\x8f\xbf\xbf\xc5\xbe";
  ASSERT_EQ(SaveSession(path.string(), extreme), "");
  const TSessionRead read = ReadSessionFile(path.string());
  // The result is already in memory, so the file can go before the checks.
  std::filesystem::remove(path);
  EXPECT_EQ(read.Problem, "");
  EXPECT_EQ(read.Session, extreme);
}

// UTF-8 as the standard has it; the rest is "not UTF-8 text".
TEST(SessionTest, Utf8TextIsWellFormed) {
  // The edges row takes the first and last code points around each change of length and around the
  // surrogates: U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+10000 and U+10FFFF. An overlong form
  // spends more bytes than its value needs: e0 9f bf would give U+07FF, which fits in two bytes.
  // Likewise ed a0 80 would give U+D800, and f4 90 80 80 would give U+110000, one past the end.
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"x^2+y^2-4", true},
      {"\xc5\xbe\xe2\x82\xac\xf0\x9f\x98\x80", true}, // 2, 3 and 4 bytes
      {"\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true}, // the edges
      {"x\xc0\x80", false},                                                                           // overlong NUL
      {"x\xc1\xbf", false},         // overlong two bytes
      {"x\xe0\x9f\xbf", false},     // overlong three bytes
      {"x\xf0\x8f\xbf\xbf", false}, // overlong four bytes
      {"x\xed\xa0\x80", false},     // a surrogate
      {"x\xf4\x90\x80\x80", false}, // beyond U+10FFFF
      {"x\xf5\x80\x80\x80", false},
      {"x\xff", false},
      {"x\x80", false}, // a continuation without a lead
      {"x\xc5", false}, // cut short
      {"x\xe2\x82", false},
      {"x\xe2\x82x", false},
  };
  // The text is printed on failure because the rows have no names.
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsUtf8Text(text), valid) << text;
}

// A file that cannot be read says why.
TEST(SessionTest, UnreadableFilesGiveTheReason) {
  EXPECT_EQ(ReadSessionFile("/nonexistent/s.json").Problem,
            "cannot read '/nonexistent/s.json': No such file or directory");
  // The temporary folder is sure to exist, and on Linux a folder can be opened for reading; it is
  // the read that fails. The reason must therefore be caught after the opening too.
  const std::string folder = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(ReadSessionFile(folder).Problem, "cannot read '" + folder + "': Is a directory");
}

} // namespace

namespace {

// Adds user and system time of the whole process, all threads included: 2 seconds and 500000
// microseconds give 2.5. Only the difference of two calls means anything, since the count starts
// with the process.
double CpuSeconds() {
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
         static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

} // namespace

// Reading is near linear in the text's size: an object of 100,000 keys is
// refused in a small part of a second, where finding each key among those
// before it took over a minute. The limit is processor time, and generous.
TEST(SessionTest, ManyKeysAreRefusedQuickly) {
  // The closing brace is left off on purpose, so that the loop can go on adding fields to the same
  // object.
  std::string text = R"({"format": "implicurve-session", "version": 1, "window": 0, "raster": 0, "curves": 0)";
  // The keys are all different and all unknown, so a reader that compared each with those before
  // it would need about 5 billion comparisons.
  for (int i = 0; i < 100000; ++i) text += ", \"k" + std::to_string(i) + "\": 0";
  text += "}";
  // Taken after the text is built, so that only the reading is measured.
  const double before = CpuSeconds();
  const TSessionRead read = ReadSession(text);
  // Processor time does not grow while the process waits for its turn, so a busy machine disturbs
  // this limit less than it would a wall clock.
  EXPECT_LT(CpuSeconds() - before, 10.0);
  // The first added key is named, and not the window, although 0 is no valid window: names are
  // checked before values here too.
  EXPECT_EQ(read.Problem, "/k0: unknown field");
}
