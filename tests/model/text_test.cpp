/*
 * Unit tests for the model's text helpers: blank trimming and removal, cutting a text for display
 * at a character boundary, splitting, ASCII-only case folding and search, replacement, lookup in a
 * text array by mode, the ordered attribute map, and number formatting and parsing. Each test
 * calls the functions directly on literal inputs and compares exact results, so the expectations
 * also record the edge cases: empty input, a trailing separator, a partial multi-byte sequence, an
 * out-of-range mode.
 */
#include <gtest/gtest.h>

#include "model/named_attribute_map.h"
#include "model/numbers.h"
#include "model/text.h"
#include "model/text_array.h"

namespace tulvarine {
namespace {

// Three UTF-8 bytes, joined to ASCII text so that a blank must be recognised as a whole sequence
// rather than byte by byte.
const std::string kFw = "\xE3\x80\x80";  // full-width space

TEST(Trim, RemovesAsciiAndFullWidthBlanksButNotTabs) {
    EXPECT_EQ(TrimBlanks("  " + kFw + "a b" + kFw + " "), "a b");
    // Only spaces and the full-width space are blanks, so a tab at either end stays; TextToInt
    // below skips no tab either.
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
    // An all-blank text trims to the empty string.
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimLeadingBlanks(" x "), "x ");
    EXPECT_EQ(TrimTrailingBlanks(" x "), " x");
    // A lone lead byte or a partial full-width space is not a blank.
    EXPECT_EQ(TrimBlanks("a\xE3\x80"), "a\xE3\x80");
}

TEST(RemoveBlanks, DropsLineBreaksAndBlanksAnywhere) {
    // RemoveLineBreaksAndBlanks drops CR, LF, spaces and the full-width space but keeps the tab;
    // RemoveBlanks alone keeps the CR LF pair.
    std::string text = "ac gt\r\nAC" + kFw + "g\tx";
    RemoveLineBreaksAndBlanks(text);
    EXPECT_EQ(text, "acgtACg\tx");
    std::string kept = "a\r\nb c";
    RemoveBlanks(kept);
    EXPECT_EQ(kept, "a\r\nbc");
}

// The limit counts bytes. The text is 8 bytes: 2 ASCII bytes, then 3-byte characters at offsets 2
// and 5. A limit of 4 falls inside the first one, so the cut is at 2. Limits 6 and 7 fall inside
// the second one, so both cut at 5.
TEST(ShownPart, KeepsShortTextsAndCutsLongOnesAtACharacter) {
    // "\u20ac" is three bytes: a limit inside it cuts before it.
    const std::string euros = "ab\u20ac\u20ac";
    EXPECT_EQ(ShownPart(euros, 8), euros);
    EXPECT_EQ(ShownPart(euros, 4), "ab");
    EXPECT_EQ(ShownPart(euros, 6), "ab\u20ac");
    EXPECT_EQ(ShownPart(euros, 7), "ab\u20ac");
    EXPECT_EQ(ShownPart("", 0), "");
}

// Empty pieces between separators and at the start are kept, a single trailing empty piece is
// dropped, an empty separator leaves the whole text as one piece, and an empty text gives no
// pieces. For "**" the three pieces are all empty, and dropping the last leaves two.
TEST(SplitText, FollowsTheSplittingRules) {
    EXPECT_EQ(SplitText("a,,b", ","), (TextArray{"a", "", "b"}));
    EXPECT_EQ(SplitText("a,b,", ","), (TextArray{"a", "b"}));
    EXPECT_EQ(SplitText(",a", ","), (TextArray{"", "a"}));
    EXPECT_EQ(SplitText("a\r\nb", "\r\n"), (TextArray{"a", "b"}));
    EXPECT_EQ(SplitText("abc", ""), (TextArray{"abc"}));
    EXPECT_TRUE(SplitText("", ",").empty());
    EXPECT_EQ(SplitText("**", "*"), (TextArray{"", ""}));
}

// Bytes of multi-byte characters pass unchanged. FindIgnoreCase returns a byte offset, returns
// npos when the sought text is longer, and finds an empty text at the given start, even one equal
// to the length.
TEST(CaseFolding, ChangesAsciiLettersOnly) {
    EXPECT_EQ(ToUpperAscii("abz\xC3\xA4-1"), "ABZ\xC3\xA4-1");
    EXPECT_EQ(ToLowerAscii("ABZ\xC3\x84"), "abz\xC3\x84");
    EXPECT_EQ(FindIgnoreCase("xxAbC", "abc"), 2u);
    EXPECT_EQ(FindIgnoreCase("abc", "abcd"), std::string_view::npos);
    EXPECT_EQ(FindIgnoreCase("abc", "", 3), 3u);
}

// ReplaceAll returns the number of replacements. With start 2 and the false flag, the X at 1 is
// skipped because it lies before the start, while both the x at 3 and the X at 5 are replaced, so
// case is ignored. An empty pattern replaces nothing.
TEST(ReplaceAll, ReplacesFromAStartWithOrWithoutCase) {
    std::string text = "AC--GT-";
    EXPECT_EQ(ReplaceAll(text, "-", ""), 3u);
    EXPECT_EQ(text, "ACGT");
    text = "aXbxcX";
    EXPECT_EQ(ReplaceAll(text, "x", "-", 2, false), 2u);
    EXPECT_EQ(text, "aXb-c-");
    EXPECT_EQ(ReplaceAll(text, "", "z"), 0u);
}

// Results are 1-based, and -1 means no match. Case is ignored in modes 1 to 3. Mode 1 needs the
// whole element. In mode 2 a part such as "ab" or "" hits "abc". In mode 3 the element must lie
// within the sought text, as "abc" does in "xabcx" and "" in "zzz". Modes 0 and 4 find nothing.
TEST(FindTextInArray, AppliesEachModesRule) {
    const TextArray array = {"abc", "xyz"};
    EXPECT_EQ(FindTextInArray(array, "ABC", 1), 1);
    EXPECT_EQ(FindTextInArray(array, "ABC", 2), 1);
    EXPECT_EQ(FindTextInArray(array, "ABC", 3), 1);
    EXPECT_EQ(FindTextInArray(array, "ab", 1), -1);
    EXPECT_EQ(FindTextInArray(array, "ab", 2), 1);
    EXPECT_EQ(FindTextInArray(array, "ab", 3), -1);
    EXPECT_EQ(FindTextInArray(array, "xabcx", 3), 1);
    EXPECT_EQ(FindTextInArray(array, "XYZ", 1), 2);
    EXPECT_EQ(FindTextInArray(array, "abc", 4), -1);
    EXPECT_EQ(FindTextInArray(array, "abc", 0), -1);
    EXPECT_EQ(FindTextInArray({}, "abc", 1), -1);
    EXPECT_EQ(FindTextInArray(array, "", 2), 1);
    EXPECT_EQ(FindTextInArray({"q", ""}, "zzz", 3), 2);
}

// Add refuses an existing name and keeps its first value. Set only changes an existing name and
// moves it to the end. Find gives nullptr for an unknown name.
TEST(NamedAttributeMap, KeepsOrderAndUniqueNames) {
    NamedAttributeMap map;
    EXPECT_TRUE(map.Add("b", "1"));
    EXPECT_TRUE(map.Add("a", "2"));
    EXPECT_FALSE(map.Add("b", "3"));
    EXPECT_EQ(*map.Find("b"), "1");
    EXPECT_FALSE(map.Set("c", "4"));
    EXPECT_TRUE(map.Set("b", "5"));  // moves to the end
    EXPECT_EQ(map.Names(), (TextArray{"a", "b"}));
    EXPECT_EQ(*map.Find("b"), "5");
    EXPECT_EQ(map.Find("B"), nullptr);  // names are case-sensitive
    // The copy is taken before Remove, and the checks below show that it keeps both names and
    // grows on its own.
    NamedAttributeMap copy = map;
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_FALSE(map.Remove("a"));
    EXPECT_EQ(map.Names(), (TextArray{"b"}));
    EXPECT_EQ(copy.Names(), (TextArray{"a", "b"}));
    EXPECT_TRUE(copy.Add("c", "6"));
    EXPECT_EQ(copy.Count(), 3u);
}

// FloatToText keeps six significant digits, so 1234567 becomes 1.23457e+06. DoubleToText keeps
// thirteen, so 1/3 gives thirteen threes and 0.1 prints without noise.
TEST(Numbers, FormatLikePrintfInTheCLocale) {
    EXPECT_EQ(IntToText(-42), "-42");
    EXPECT_EQ(FloatToText(0.8666667f), "0.866667");
    EXPECT_EQ(FloatToText(2.5f), "2.5");
    EXPECT_EQ(FloatToText(100000.0f), "100000");
    EXPECT_EQ(FloatToText(1234567.0f), "1.23457e+06");
    EXPECT_EQ(DoubleToText(0.1), "0.1");
    EXPECT_EQ(DoubleToText(1.0 / 3.0), "0.3333333333333");
}

TEST(Numbers, ReadLeadingNumbersIncludingFullWidthForms) {
    // TextToInt skips leading blanks, reads an optional sign and digits, and stops at the first
    // other character, so "3.9" gives 3; with no digits it gives 0.
    EXPECT_EQ(TextToInt("  90"), 90);
    EXPECT_EQ(TextToInt("-12abc"), -12);
    EXPECT_EQ(TextToInt("+7"), 7);
    EXPECT_EQ(TextToInt("abc"), 0);
    EXPECT_EQ(TextToInt(""), 0);
    EXPECT_EQ(TextToInt("3.9"), 3);
    // The leading full-width space is skipped like an ASCII blank, and the full-width digits count
    // as digits.
    EXPECT_EQ(TextToInt(kFw + "\xEF\xBC\x91\xEF\xBC\x95\xEF\xBC\x90"), 150);   // full-width 150
    EXPECT_EQ(TextToInt("\xEF\xBC\x8D\xEF\xBC\x92"), -2);                   // full-width -2
    EXPECT_DOUBLE_EQ(TextToDouble("0.25"), 0.25);
    EXPECT_DOUBLE_EQ(TextToDouble(".5x"), 0.5);
    EXPECT_DOUBLE_EQ(TextToDouble("1e3"), 1000.0);
    // A bare "e" without exponent digits is ignored, and an exponent far below the double range
    // reads as 0.
    EXPECT_DOUBLE_EQ(TextToDouble("2e"), 2.0);
    EXPECT_DOUBLE_EQ(TextToDouble("1e-999"), 0.0);
    EXPECT_EQ(TextToInt("\t5"), 0);  // a tab is not a blank
}

}  // namespace
}  // namespace tulvarine
