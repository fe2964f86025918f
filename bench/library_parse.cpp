// simdjson's own DOM parser on a file, for scale beside sn's instruction count:
// its first stage is the one sn runs, and its second stage builds the library's
// tape, checking the same grammar that sn's checker checks. With --minify it
// also writes the document back out with the library's own serializer (without
// the indentation and colours sn writes).
//
//   library_parse FILE [--minify]
#include <simdjson.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--minify") != 0) || argc > 3) {
    std::fprintf(stderr, "usage: library_parse FILE [--minify]\n");
    return 2;
  }
  simdjson::padded_string json;
  if (simdjson::padded_string::load(argv[1]).get(json)) {
    std::fprintf(stderr, "library_parse: cannot read %s\n", argv[1]);
    return 1;
  }
  simdjson::dom::parser parser;
  simdjson::dom::element document;
  if (const auto error = parser.parse(json).get(document)) {
    std::fprintf(stderr, "library_parse: %s\n", simdjson::error_message(error));
    return 1;
  }
  if (argc == 3) {
    const std::string text = simdjson::minify(document);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return 0;
}
