// Search over the names the sandbox holds: a catalogue of each kind of entity, where an
// entity is found by the words of its name and of its artists' names.
#pragma once

#include "json_writer.h"
#include "routes.h"

namespace sandbox {

// The matches of the request's q for each kind its type asks for, paged by offset and
// limit. Every word of q must begin a word of the entity's names, accents aside, so
// "tomas vel" finds Tomás Veldé.
void WriteSearch(JsonWriter& w, const ApiRequest& request);

}  // namespace sandbox
