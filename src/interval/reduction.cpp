#include "interval/reduction.h"

#include <cmath>
#include <cstdint>

namespace {

// The bits of 1/pi after the binary point, 64 to a word, the first word
// holding bits 1 to 64: enough for the largest extended exponent and 192 bits
// beyond it. Made with MPFR at 16768 bits.
constexpr std::uint64_t InversePi[] = {
    0x517cc1b727220a94ULL, 0xfe13abe8fa9a6ee0ULL, 0x6db14acc9e21c820ULL, 0xff28b1d5ef5de2b0ULL, 0xdb92371d2126e970ULL,
    0x0324977504e8c90eULL, 0x7f0ef58e5894d39fULL, 0x74411afa975da242ULL, 0x74ce38135a2fbf20ULL, 0x9cc8eb1cc1a99cfaULL,
    0x4e422fc5defc941dULL, 0x8ffc4bffef02cc07ULL, 0xf79788c5ad05368fULL, 0xb69b3f6793e584dbULL, 0xa7a31fb34f2ff516ULL,
    0xba93dd63f5f2f8bdULL, 0x9e839cfbc5294975ULL, 0x35fdafd88fc6ae84ULL, 0x2b0198237e3db5d5ULL, 0xf867de104d7a1b0eULL,
    0xd4f1c8b0af730d84ULL, 0x32ccc2af8a503420ULL, 0x46ffec4026b99398ULL, 0x83030aab6539d464ULL, 0xb0713de04635a3e2ULL,
    0x0ce1b3e6ee740495ULL, 0x41ace23b45cb0e53ULL, 0x6ed7a268ab8c829fULL, 0x52ff83829fbf19f4ULL, 0x19616f27cc193eddULL,
    0xe19e9377b58f2f7cULL, 0x4f9d0f9ae5793f8eULL, 0xc3f890c83e3e1235ULL, 0x7d376abb9698219dULL, 0x8ae30a5ace8ce1e1ULL,
    0x6256a0a6962e8006ULL, 0x233ec316b8f1cd63ULL, 0x4d803119be695a4bULL, 0xd3da6aaa9bfb1f6bULL, 0x8c0851fe3b26954eULL,
    0xb255ebb87c3e31abULL, 0xd83d738a8bab24e0ULL, 0x6ceb1d9c4253e591ULL, 0x923bc56b11aa2d5cULL, 0x8f800d8578efe70cULL,
    0xff98cfb50f3330abULL, 0xcca3fdd66c3fbf5bULL, 0xb29144f419305ff3ULL, 0x66e277849b366a1fULL, 0xaeebef0b6f1dac49ULL,
    0x4def141169744314ULL, 0x26ac711965630b71ULL, 0x8465bef028600bd3ULL, 0x8ef9adf00c1a0997ULL, 0x31094180a441adc7ULL,
    0x7abfd856f9748f21ULL, 0xa52469b3886c6ed5ULL, 0x212fd76730b55214ULL, 0x055a4ce9f953033fULL, 0xbbae41e151c41e30ULL,
    0xbc39c52d4657deebULL, 0xb7b1d316e5dffa77ULL, 0xc0c6b3e09322e52aULL, 0x9b6ce569541446b0ULL, 0xe13be4890a13024dULL,
    0xa309622ce22262e4ULL, 0x48d926f98b8056a1ULL, 0xea72a494886afefeULL, 0x5f00664a0f776738ULL, 0x7a9f09c078f661f3ULL,
    0xd9947c63ca02c99fULL, 0x38e0d9849779a285ULL, 0xce09443d9055cfdaULL, 0x9761492397993db6ULL, 0xaa864853b90ff3b5ULL,
    0xcb6598a50b3cf13cULL, 0xa0c4effa4bca7442ULL, 0x73714b98ccb5f6c4ULL, 0x1b2faf877eddda4dULL, 0x24365233a1393899ULL,
    0x2ec6dc0acf84f2deULL, 0x1298c69cba7b8e02ULL, 0x98008606b40425acULL, 0x77164855238173baULL, 0x126b5ed33efbb924ULL,
    0x37778b4fd34a477bULL, 0x48da28a9e8f90567ULL, 0x99cc103f25fab431ULL, 0xd92f9f6e81aea03fULL, 0xc4c294a92ae0321bULL,
    0x886c369924193aa6ULL, 0x2dea38a7372a22e0ULL, 0x8485b4fa956ab30aULL, 0x4e8393a8022eed9dULL, 0xda62bb750bfcc3beULL,
    0xb5a4dd138e94b4cbULL, 0x5666632a0a56b571ULL, 0x4844ecc42839165fULL, 0x52024a03bbb81879ULL, 0x93fe005438f524e1ULL,
    0x331ef03241eecbcbULL, 0x9fd1feca21c64306ULL, 0xef2098ce9cc94638ULL, 0x6ef3db8b9def8415ULL, 0x9b8ad0402e49c02dULL,
    0x4908886c7407d7c0ULL, 0x3625ffed87c81c3bULL, 0x0c2c8ad2b15de5b0ULL, 0xdcc4e3dea0080279ULL, 0x6913baa4fb5b75ddULL,
    0x916dd50a05179344ULL, 0xbb41b2199d848d4aULL, 0x07551d28e1518ed7ULL, 0x76d789132e26e136ULL, 0xce3d16cbab60419fULL,
    0x81fb7804c62015ccULL, 0x98b683da1c8a9006ULL, 0x2de1ec62497aa5d6ULL, 0xe352e527669bd39bULL, 0x54f34a4955b4216eULL,
    0xef318cf7c63b2945ULL, 0xb41bedfe55d0d718ULL, 0x8aefd0d7006d7d86ULL, 0x3326b25b82f69832ULL, 0x94dfab2b9d7fa3dcULL,
    0xfcb579df3aefc994ULL, 0x184055fb46330ae5ULL, 0x8203117d0ef26cd2ULL, 0x599ec78dab84e69bULL, 0x74a127525f09da91ULL,
    0x998d55785432a7d2ULL, 0xe0e9079f85e6bc2dULL, 0xbb7c918245bdb90bULL, 0xc4a9d36371373780ULL, 0x75f7ac254ddbed62ULL,
    0x5d335567e7bb0e81ULL, 0x6896f8d8e0ccc63bULL, 0xd6e1ed2443502efbULL, 0xfa406317f8564d76ULL, 0x6ede2e1fb6ef680fULL,
    0xe3c85b6d951d12d1ULL, 0xcd578049a9d6822bULL, 0xdb5a1694bf4025d3ULL, 0x83ed07553b50acbdULL, 0x95090b16dbee7ef2ULL,
    0xfd7f6dc4fedf44b6ULL, 0x3b727e548338401fULL, 0x0ab742ffc3fe839fULL, 0x1419b3b0c30c1575ULL, 0x5ea6d7f3d9b736c7ULL,
    0x9cb3caaddf98a46bULL, 0xc20b6f982196e39aULL, 0xb092e73864dc6598ULL, 0x7eb65fd100527236ULL, 0x02d06ead23b790e9ULL,
    0x0931422e5ca4b0b8ULL, 0x702b3580a94c9baaULL, 0xa85bea8f627899afULL, 0xb709f2182ed49742ULL, 0xe1d90e9b1950d25bULL,
    0x846a58f510fb8b72ULL, 0x34c7bbff93c00186ULL, 0x16a046d066a7ccd2ULL, 0x9069d159852e97a1ULL, 0x7cda65ed08e85f3eULL,
    0xe0edcdde8bd5c0d1ULL, 0x652e35040baa972aULL, 0x8013f80a3fc303f0ULL, 0xb2058a46a0cb6f5fULL, 0x43957eed5b12b59aULL,
    0x44bdff7982cf5fdcULL, 0xa7b5345415252d62ULL, 0x27de7c16cc2d6bcaULL, 0xe3fa46a686d31d10ULL, 0x2fabd2589f8a4a9cULL,
    0x40009066436eb8dbULL, 0x6f64fab05f88b2a6ULL, 0xb58380d658466860ULL, 0x59242aa8877d8f61ULL, 0xb94a9d83519aa060ULL,
    0x3dee036622f07d14ULL, 0xa764656b20f9f46fULL, 0x323e6c324d98df6cULL, 0xe1cbd26a2c3be2f1ULL, 0xb489ed781e1d5d23ULL,
    0x0c232fbaaafadee9ULL, 0x6349372e975676a2ULL, 0x07211f0e43e230f4ULL, 0xfe94f9eb73e53e11ULL, 0x1ac8b7e2f00446ebULL,
    0xfff13537637ed860ULL, 0x8449ba2ebe5956b5ULL, 0xceb766bdb91f3508ULL, 0xe354e7fbefb994ddULL, 0x64daa8805b86d971ULL,
    0x125d3a303ef2c56cULL, 0x3a160a86860c40caULL, 0x333f0b1480bb3d4fULL, 0xdf7efef7a2ab1b3fULL, 0x6c89ecf65cdd45feULL,
    0x4be213d418e1b778ULL, 0x9b62ca2b546c5ad4ULL, 0x5a07666796c4891aULL, 0x2bb7c4ab1671e74cULL, 0xdc906b552f35ce15ULL,
    0x1f662f88a505fefdULL, 0xfa70b69dc7164371ULL, 0x426a74d4da7e68f7ULL, 0x77e49a97309c97a2ULL, 0x109c646c8d857e40ULL,
    0xb5257dec0e17c25aULL, 0x29c64ca766112a6eULL, 0x2a956b63604b0c85ULL, 0xdc380d324ab4b02dULL, 0x1377291f8788bf88ULL,
    0xdafa7ae5fe16de1aULL, 0x775e1a662ef4302fULL, 0x6ecdc733f799c95cULL, 0x0be4cdac30de2bf0ULL, 0xe341a8881f6c2438ULL,
    0xeeee8e16d08c57a3ULL, 0x1610ebf9accc3d6cULL, 0xe02a4f7d4327fe03ULL, 0x2b573cf29b114491ULL, 0x569c6e49b3d5742aULL,
    0x9c13414df3e55206ULL, 0xa8d899cc876bd4a4ULL, 0x02b4f85932d3c43fULL, 0xcba6441b68fcd9c9ULL, 0x10a5413d90e7cc6eULL,
    0x4fa02aa3ee1d3a70ULL, 0xa175b3efceff2feaULL, 0x2f5233bdbd565d51ULL, 0x7b2a91c415aadd20ULL, 0x84372cc31510c1a3ULL,
    0x9cf371c4ea4f72a0ULL, 0x7da4f4ab7fe5078eULL, 0x452ce295fd4a62e0ULL, 0xe9e7e287d72d6dc3ULL, 0x62a3b121c29dc310ULL,
    0xca3c9643b0883da6ULL, 0x150d1640095fa1c8ULL, 0x1344449e3c726254ULL, 0x3dedf2e11d62757aULL, 0x134533fbdfc90695ULL,
    0xd1b2d8c99e85be5eULL, 0xee28d231ee93eef0ULL, 0xb48cca4d4a94d414ULL, 0x67345a7684904fa2ULL, 0x654c2731c13811beULL,
    0x3f195c87c77ad3f3ULL, 0xab0a047890954edaULL, 0xa6bf37a88cd2d5fcULL, 0xdaeb6fc130eecb01ULL, 0x1b0b4f9d6250d141ULL,
    0xb6f6b93d469cd4dcULL, 0x412e1935ad93a376ULL, 0x9a003b80692afa7eULL, 0x26ac80c038f0709fULL, 0xc4d94af9b25478d7ULL,
};
constexpr int Words = sizeof(InversePi) / sizeof(InversePi[0]);

std::uint64_t Word(int index) { return index < 0 || index >= Words ? 0 : InversePi[index]; }

// Bits i to i + 63 of 1/pi after the binary point; bits before the point (i
// below 1) are 0.
std::uint64_t BitsFrom(int i) {
  const int position = i - 1;
  const int word = position >= 0 ? position / 64 : -((-position + 63) / 64);
  const int offset = position - 64 * word;
  const std::uint64_t high = Word(word), low = Word(word + 1);
  return offset == 0 ? high : (high << offset) | (low >> (64 - offset));
}

} // namespace

namespace Interval {

// |x| = m 2^e with a whole 64-bit m. Of |x|/pi = m 2^e sum(b_i 2^-i), the
// bits b_i with i < e add even whole numbers and drop out modulo 2; bits e to
// e + 191 make a 192-bit B, and |x|/pi = m B 2^-191 (mod 2) plus less than
// m 2^-191 <= 2^-127 from the bits after them. The top 64 bits of m B modulo
// 2^192 are the turns, the rest adds less than 2^-127 again.
TInterval HalfTurns(Extended x) {
  using Wide = unsigned __int128;
  int exponent = 0;
  const Extended fraction = std::frexp(std::fabs(x), &exponent);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const int e = exponent - 64;
  const Wide p0 = Wide(m) * BitsFrom(e + 128), p1 = Wide(m) * BitsFrom(e + 64), p2 = Wide(m) * BitsFrom(e);
  const Wide middle = (p0 >> 64) + static_cast<std::uint64_t>(p1);
  const auto top = static_cast<std::uint64_t>((middle >> 64) + (p1 >> 64) + static_cast<std::uint64_t>(p2));
  const Extended turns = std::ldexp(static_cast<Extended>(top), -63);
  // An extended number below 2 is a whole multiple of 2^-63: 2^-62 is past
  // the 2^-126 left out.
  const TInterval result = {turns, turns + 0x1p-62L};
  return x < 0 ? Negate(result) : result;
}

// pi/2 = P1 + P2 + P3 + less than 2^-145, P1 and P2 of 40 bits each: k P1
// and k P2 are exact for |k| < 2^21, x - k P1 is exact (the two are within a
// factor of 2), and the two roundings after it, of k P3 and the truncation
// add at most |Rest| 2^-63 + 2^-121.
bool QuarterTurns(Extended x, TQuarterTurns& turns) {
  constexpr Extended TwoOverPi = 0xa.2f9836e4e44152ap-4L;
  constexpr Extended P1 = 0x1.921fb54442p+0L, P2 = 0xd.18469898cp-44L, P3 = 0xc.51701b839a25205p-84L;
  if (!(std::fabs(x) > 0.8L && std::fabs(x) < 0x1p20L)) return false;
  turns.Quarters = std::llrint(x * TwoOverPi);
  const auto k = static_cast<Extended>(turns.Quarters);
  turns.Rest = ((x - k * P1) - k * P2) - k * P3;
  turns.Error = std::fabs(turns.Rest) * 0x1p-61L + 0x1p-118L;
  return true;
}

} // namespace Interval
