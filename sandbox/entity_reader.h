// An entity as an answer shows it, written and read back, so that search and filters judge
// exactly what a client sees and no rule restates how an entity is drawn.
#pragma once

#include <simdjson.h>

#include "entities.h"

namespace sandbox {

class EntityReader {
 public:
  // The entity's JSON object, valid until the next call.
  simdjson::dom::element Read(EntityWriter write, Id id);

 private:
  simdjson::dom::parser parser_;
};

}  // namespace sandbox
