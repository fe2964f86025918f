// Printing a large document on two threads, byte for byte as one thread
// would: the pieces between splits are printed in turns by each.
#pragma once

#include "lib/json/text_sink.h"
#include "lib/json/tokens.h"

namespace sn {

// Whether a second thread pays for printing tokens: enough splits that the
// thread costs little beside the work it takes, and a second CPU to run it.
bool WorthTwoThreads(const JsonTokens& tokens);

// Writes the document to sink, the line break after it left out, as
// PrintStretch writes the whole of it. The main thread prints every other
// piece straight to sink while a worker prints the next into blocks of a
// bounded pool, which the main thread then writes in order; a piece the
// worker has not started when its turn comes is printed by the main thread
// itself. Once sink fails
// the worker is stopped, and it is always joined before this returns.
void PrintInTurns(const JsonTokens& tokens, bool color, StreamSink& sink);

}  // namespace sn
