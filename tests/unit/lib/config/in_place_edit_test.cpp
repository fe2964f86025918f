// Rewrites that change only the values set: what each file becomes, and the
// shapes of file for which the whole file is written anew instead.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "lib/config/in_place_edit.h"

namespace sn {
namespace {

// One file and the values to set in it. When after is none, EditInPlace declines, and the file is
// to be written anew as a whole.
struct EditCase {
  const char* name;
  std::string before;
  std::map<std::string, std::string> values;
  std::optional<std::string> after;  // none: written anew
};
// Shows a case by its name, not by the file's bytes, in test names and failures.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class InPlaceEditTest : public ::testing::TestWithParam<EditCase> {};

// The file is parsed first, and the edit is given both the original text and what was parsed from
// it.
TEST_P(InPlaceEditTest, ChangesOnlyTheValuesSet) {
  const Result<FileSettings> file = FileSettings::Parse(GetParam().before);
  ASSERT_TRUE(file.ok()) << file.error().message;
  // Compares the optionals whole: an expected none passes only when the edit declines, and an
  // expected text passes only when the bytes match exactly.
  EXPECT_EQ(EditInPlace(GetParam().before, *file, GetParam().values), GetParam().after);
}

// Sets one key, which most cases already hold.
const std::map<std::string, std::string> kToken = {{"access_token", "new"}};

// A changed value keeps the spacing and comment after it, and a value on the next line keeps that
// line's indentation. Values are quoted as the writer quotes them: "12" and "2" are quoted, "nine"
// is not, and \r is escaped. New keys follow the last line, after trailing comments, in map order
// and at the mapping's indentation, with the file's own line ending; a missing final break is
// added first. Anchors, aliases, tags, collections, block scalars, multi-line plain text, complex
// keys, flow or null documents, a blank-only file and a "..." end marker all make the edit
// decline.
INSTANTIATE_TEST_SUITE_P(
    Files, InPlaceEditTest,
    ::testing::Values(
        EditCase{"CommentsBlankLinesAndOrderStay",
                 "# mine\n\nzeta: 1\naccess_token: old   # cached\n\n# end\nalpha: 2\n", kToken,
                 "# mine\n\nzeta: 1\naccess_token: new   # cached\n\n# end\nalpha: 2\n"},
        EditCase{"DoubleQuotedValue", "access_token: \"o\\\"ld\" # c\nb: 1\n", kToken,
                 "access_token: new # c\nb: 1\n"},
        EditCase{"SingleQuotedValueOverTwoLines", "access_token: 'it''s\n  old'\nb: 1\n", kToken,
                 "access_token: new\nb: 1\n"},
        EditCase{"QuotedKey", "'access_token': old\n", kToken, "'access_token': new\n"},
        EditCase{"EmptyValue", "access_token:\nb: 1\n", kToken, "access_token: new\nb: 1\n"},
        EditCase{"EmptyValueWithComment", "access_token:   # none yet\n", kToken,
                 "access_token: new   # none yet\n"},
        EditCase{"EmptyValueAtTheEnd", "b: 1\naccess_token:", kToken, "b: 1\naccess_token: new"},
        EditCase{"Tilde", "access_token: ~ # none\n", kToken, "access_token: new # none\n"},
        EditCase{"NullOnTheNextLine", "access_token:\n  null\nb: 1\n", kToken,
                 "access_token:\n  new\nb: 1\n"},
        EditCase{"ValueOnTheNextLine", "access_token:\n  old\n", kToken, "access_token:\n  new\n"},
        EditCase{"QuotedAsTheWriterQuotes",
                 "access_token: x\n",
                 {{"access_token", "12"}, {"refresh_token", "a\rb"}},
                 "access_token: \"12\"\nrefresh_token: \"a\\rb\"\n"},
        EditCase{"EmptyText", "access_token: x\n", {{"access_token", ""}}, "access_token: \"\"\n"},
        EditCase{"NewKeyAppended", "b: 1  # last\n", kToken, "b: 1  # last\naccess_token: new\n"},
        EditCase{"NewKeyAfterALastLineWithoutBreak", "b: 1", kToken, "b: 1\naccess_token: new\n"},
        EditCase{"NewKeyAfterTrailingComments", "b: 1\n\n# the end\n", kToken,
                 "b: 1\n\n# the end\naccess_token: new\n"},
        EditCase{"NewKeysAtTheMappingsIndentation",
                 "  b: 1\n",
                 {{"access_token", "new"}, {"c", "2"}},
                 "  b: 1\n  access_token: new\n  c: \"2\"\n"},
        EditCase{"CrLfLineEnds",
                 "a: 1\r\naccess_token: old\r\n",
                 {{"access_token", "new"}, {"z", "nine"}},
                 "a: 1\r\naccess_token: new\r\nz: nine\r\n"},
        EditCase{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "access_token: old\n",
                 kToken,
                 "\xEF\xBB\xBF"
                 "access_token: new\n"},
        EditCase{"OnlyComments", "# nothing set yet\n", kToken,
                 "# nothing set yet\naccess_token: new\n"},
        EditCase{"NothingSet", "b:   1 # c\n", {}, "b:   1 # c\n"},
        EditCase{"OtherKeysOfAnyShapeStay",
                 "a: &x [1, {b: c}]\nd: *x\naccess_token: old\ne: |\n  text\n", kToken,
                 "a: &x [1, {b: c}]\nd: *x\naccess_token: new\ne: |\n  text\n"},
        // Where an edit in place is not known to be safe.
        EditCase{"NothingButBlanks", " \n\n", kToken, std::nullopt},
        EditCase{"FlowMapping", "{access_token: old, b: 1}\n", kToken, std::nullopt},
        EditCase{"NullDocument", "~\n", kToken, std::nullopt},
        EditCase{"AnchoredValue", "access_token: &t old\nb: *t\n", kToken, std::nullopt},
        EditCase{"AliasValue", "b: &t old\naccess_token: *t\n", kToken, std::nullopt},
        EditCase{"TaggedValue", "access_token: !!str old\n", kToken, std::nullopt},
        EditCase{"CollectionValue", "access_token: [a]\n", kToken, std::nullopt},
        EditCase{"BlockScalar", "access_token: |\n  old\n", kToken, std::nullopt},
        EditCase{"PlainTextOverTwoLines", "access_token: old\n  more\n", kToken, std::nullopt},
        EditCase{"ComplexKey", "? access_token\n: old\n", kToken, std::nullopt},
        EditCase{"TaggedKey", "!!str access_token: old\n", kToken, std::nullopt},
        EditCase{"CommentWithoutBlankAfterQuotes", "access_token: 'old'#x\n", kToken, std::nullopt},
        EditCase{"DocumentEndBeforeAppending", "b: 1\n...\n", kToken, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sn
