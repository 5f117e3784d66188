#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "described_reading.h"

namespace {

// Texts of the described engine's tests and of the described language's
// corners, and random texts over its alphabet.
TEST(FrontEndAgreesWithDescribedEngine, OnItsCorpus) {
  const std::vector<std::string> texts = {
      "x^2+y^2-2",
      "y-sin(x)",
      "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2",
      "2^3^2",
      "8/2/2",
      "-x^2",
      "-x*y",
      "-x+y",
      "(-x)^2",
      "sin(x)^2",
      "2^sin(x)",
      "sin(cos(x))",
      "pi",
      "1,5*x",
      "((((x))))",
      "1..2",
      "x+1.2.3",
      ")x(",
      "x*-y",
      "2x",
      "x2",
      "(x)(y)",
      "pi(x)",
      "2sin(x)",
      "x^^2",
      "sin(x",
      "(x+y))",
      "",
      "x+",
      "-",
      "((x)",
      "e",
      "ARCCO",
      "5.",
      "sqrt",
      "1e5",
      "sinx",
      "pix",
      "xy",
      "Sin(X)+dx",
      "()",
      "sin()",
      "*x",
      "(+)",
      ".5",
      "x.5",
      "1..2+)",
      "x y",
      " x",
      "sin (x)",
      "x+\xC5\xBE",
      "x\xC7y",
      "x;",
      "(+x)",
      "+x",
      "fa(3)",
      "arccos(x)",
      "sqr(x)*sqrt(y)",
      "abs(x)-ln(y)+exp(t)-tan(z)+arctan(k)+arcsin(n)",
      "s+n",
      "t",
      "x^-2",
      "1..2)x(",
      "1..2)+(x",
      "x2+*y",
      "x2+1..2",
      "log(x)",
      "sec(x)",
      "ta(x)",
      "5.x",
      "1..x",
      "x)1..2(",
  };
  for (const std::string& text : texts) {
    const std::string d = DescribedReading::Difference(text);
    EXPECT_TRUE(d.empty()) << "'" << text << "': " << d;
  }
  std::mt19937 random(24);
  const std::string alphabet = "xy12.,()+-*/^sinpealbq";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const std::size_t length = random() % 12;
    for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    {
      const std::string d = DescribedReading::Difference(text);
      EXPECT_TRUE(d.empty()) << "'" << text << "': " << d;
    }
  }
}

} // namespace
