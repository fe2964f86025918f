#include "entity_reader.h"

#include <stdexcept>

namespace sandbox {

simdjson::dom::element EntityReader::Read(EntityWriter write, Id id) {
  JsonWriter w;
  write(w, id);
  simdjson::dom::element element;
  // The sandbox writes every byte of it, so a failure here is a bug of the sandbox.
  if (parser_.parse(w.Out()).get(element) != simdjson::SUCCESS)
    throw std::logic_error("entity written as invalid JSON: " + w.Out());
  return element;
}

}  // namespace sandbox
