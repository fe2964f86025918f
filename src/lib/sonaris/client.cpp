#include "lib/sonaris/client.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <thread>

#include "lib/json/answer_writer.h"
#include "lib/sonaris/retry_after.h"
#include "lib/sonaris/token.h"
#include "lib/text/bounded.h"
#include "lib/text/terminal.h"

namespace sn {
namespace {

using std::chrono::milliseconds;

// A longer Retry-After ends the retries: waiting that long is not what a
// command line is for.
constexpr milliseconds kMaxRetryAfter{60'000};

// Reads a 200 answer, the one printed as it stands, while it arrives.
class ReadAhead final : public BodyWatcher {
 public:
  explicit ReadAhead(JsonReading reading) : reading_for_(reading) {}
  void Started(long status) override {
    reading_ = status == 200;
    if (reading_) ahead_.Begin(JsonTopLevel::kObjectOrNull, reading_for_);
  }
  void Arrived(const std::string& body) override {
    if (reading_) ahead_.Arrived(body);
  }
  // What was read of the answer whose status is status.
  JsonReadAhead* For(long status) { return reading_ && status == 200 ? &ahead_ : nullptr; }

 private:
  const JsonReading reading_for_;
  bool reading_ = false;
  JsonReadAhead ahead_;
};

// What one APIGetRequest has learnt so far.
struct Run {
  ClientContext& ctx;
  std::string url;  // with its query string
  // The last exchange that answered a status other than 200 and no token.
  std::optional<TokenExchange> refused;
  ReadAhead ahead{ReadingFor(ctx.output)};

  void Sleep(milliseconds pause) const {
    if (ctx.sleep) {
      ctx.sleep(pause);
    } else {
      std::this_thread::sleep_for(pause);
    }
  }

  [[nodiscard]] Status ExchangeAlone() {
    Result<TokenExchange> exchange = FetchNewAccessToken(ctx);
    if (!exchange) return exchange.error();
    if (exchange->status != 200 && !exchange->took_token) refused = std::move(*exchange);
    return Success();
  }

  // Replaces the access token held, which was refused or is none.
  [[nodiscard]] Status Exchange() {
    if (!ctx.share_exchange) return ExchangeAlone();
    return ctx.share_exchange([this](const std::optional<std::string>& renewed) {
      if (!renewed || renewed->empty() || *renewed == ctx.api.AccessToken ||
          !CheckSendableToken(*renewed)) {
        return ExchangeAlone();
      }
      ctx.api.AccessToken = *renewed;
      if (ctx.debug) {
        ctx.out << "↳ Using the access token another run saved: " << ShownToken(*renewed) << "\n";
      }
      return Success();
    });
  }

  // A held token that cannot be sent counts as none.
  [[nodiscard]] Status EnsureAccessToken() {
    if (!ctx.api.AccessToken.empty() && CheckSendableToken(ctx.api.AccessToken)) return Success();
    ctx.api.AccessToken.clear();
    return Exchange();
  }

  [[nodiscard]] Result<HttpResponse> Get() {
    if (Status valid = CheckUrl(url); !valid) return valid.error();
    const std::string& token = ctx.api.AccessToken;
    HttpRequest request{
        .url = url, .headers = {"Authorization: Bearer " + token}, .watcher = &ahead};
    if (ctx.debug) {
      ctx.out << "HTTP GET " << url << "\n";
      if (ctx.verbose) {
        ctx.out << "Request Headers:\n↳ Authorization: Bearer " << ShownToken(token) << "\n\n";
      }
    }
    return ctx.transport.Send(request);
  }

  // The pause a 429 or 503 answer asks for, if it asks for one.
  std::optional<milliseconds> RequestedPause(const HttpResponse& response) const {
    if (response.status != 429 && response.status != 503) return std::nullopt;
    const std::optional<std::string_view> value = FindHeader(response, "Retry-After");
    if (!value) return std::nullopt;
    return ParseRetryAfter(*value, ctx.now ? ctx.now() : std::chrono::system_clock::now());
  }
};

std::string retriesText(long long retries) {
  return std::to_string(retries) + (retries == 1 ? " retry" : " retries");
}

// A failed write of the answer as the run reports it.
Status writeFailure(Status written) {
  // A reader that went away wants no more output, and no complaint either.
  if (written || written.error().error_number == EPIPE) return Success();
  return Error{"Error writing to standard output: " + written.error().message};
}

// The one place that knows the printer's interface. A failed answer is
// printed as the format allows.
Status printAnswer(ClientContext& ctx, std::string& body, JsonReadAhead* ahead, bool failed) {
  // A debug line that could not be written is tried again with the answer,
  // so that the cause the printer reports is the one of this failure.
  ctx.out.clear();
  const Result<JsonDocument> document =
      ReadJson(body, JsonTopLevel::kObjectOrNull, ahead, ReadingFor(ctx.output));
  if (!document) return Error{"Error decoding JSON: " + document.error().message};
  if (failed && !PrintsFailedAnswers(ctx.output.format)) return Success();
  AnswerWriter writer(ctx.output, ctx.out);
  Status written = writer.Page(*document);
  if (written) written = writer.Finish();
  return writeFailure(std::move(written));
}

void printHeaders(ClientContext& ctx, const HttpResponse& response) {
  std::string lines = "Response Headers:\n";
  for (const auto& [name, value] : response.headers) {
    lines += "↳ " + BoundedText(name) + ": " + BoundedText(value) + "\n";
  }
  ctx.out << lines << "\n";
}

// The lines that say why a run whose last answer was not 200 failed; more
// (why the answer could not be shown) may follow.
std::string failureLines(const Run& run, const HttpResponse& response, long long retries) {
  std::string lines = "Request failed with HTTP " + BoundedText(response.status_text) + " after " +
                      retriesText(retries) + ": GET " + TerminalSafe(run.url);
  if (run.refused) {
    lines += "\nToken exchange failed with HTTP " + BoundedText(run.refused->status_text) +
             ": POST " + TerminalSafe(run.refused->url) + "; check refresh_token in " +
             TerminalSafe(run.ctx.config_path) + " or --refresh_token";
  }
  return lines;
}

// Sends the run's GET, and again while the answer is not 200 and retries
// are left; the last answer, and the retries it took in retries.
Result<HttpResponse> getWithRetries(Run& run, long long& retries) {
  ClientContext& ctx = run.ctx;
  if (Status held = run.EnsureAccessToken(); !held) return held.error();
  Result<HttpResponse> response = run.Get();
  if (!response) return response.error();

  retries = 0;
  while (response->status != 200 && retries < ctx.retries_max) {
    if (ctx.debug) {
      ctx.out << "HTTP response code: " << response->status << " "
              << BoundedText(response->status_text) << "\n";
    }
    if (const std::optional<milliseconds> pause = run.RequestedPause(*response)) {
      if (*pause > kMaxRetryAfter) {
        if (ctx.debug) {
          ctx.out << "↳ Not retrying: Retry-After asks for a pause of " << pause->count()
                  << " ms, longer than " << kMaxRetryAfter.count() << " ms\n";
        }
        break;
      }
      if (ctx.debug) {
        ctx.out << "↳ Waiting " << pause->count() << " ms before retry " << retries + 1
                << ", as Retry-After asks\n";
      }
      run.Sleep(*pause);
    }
    response = HttpResponse{};  // frees the body before the next one arrives
    if (Status exchanged = run.Exchange(); !exchanged) return exchanged.error();
    response = run.Get();
    if (!response) return response.error();
    ++retries;
    if (ctx.debug) {
      ctx.out << "HTTP response code (retry " << retries << "): " << response->status << " ("
              << BoundedText(response->status_text) << ")\n\n";
    }
    run.Sleep(milliseconds(ctx.retries_delay_ms));
  }
  return response;
}

Status getAndPrint(ClientContext& ctx, const std::string& path, const QueryMap& query) {
  Run run{.ctx = ctx, .url = WithQuery(ctx.api.ApiHost + path, query)};
  long long retries = 0;
  Result<HttpResponse> response = getWithRetries(run, retries);
  if (!response) return response.error();

  const bool failed = response->status != 200;
  std::string failure = failed ? failureLines(run, *response, retries) + "\n" : "";
  if (!response->body) {
    return Error{failure + "Error reading response body: " + response->body.error().message};
  }
  if (ctx.debug && ctx.verbose) printHeaders(ctx, *response);
  Status printed = printAnswer(ctx, *response->body, run.ahead.For(response->status), failed);
  if (!failed) return printed;
  if (!printed) failure += printed.error().message;
  if (failure.ends_with('\n')) failure.pop_back();
  return Error{failure, 1};
}

}  // namespace

Status APIGetRequest(ClientContext& ctx, const std::string& path, const QueryMap& query) {
  Status status = getAndPrint(ctx, path, query);
  ctx.out.flush();  // before the caller writes any message to the other stream
  return status;
}

Result<std::string> APIGetAnswer(ClientContext& ctx, const std::string& url) {
  Run run{.ctx = ctx, .url = url};
  long long retries = 0;
  Result<HttpResponse> response = getWithRetries(run, retries);
  if (!response) return Error{response.error().message + "\nGET " + TerminalSafe(url)};
  if (ctx.debug && ctx.verbose) printHeaders(ctx, *response);
  if (response->status != 200) return Error{failureLines(run, *response, retries), 1};
  if (!response->body) {
    return Error{"Error reading response body: " + response->body.error().message + ": GET " +
                 TerminalSafe(url)};
  }
  return std::move(*response->body);
}

Status HoldAccessToken(ClientContext& ctx) {
  Run run{.ctx = ctx};
  return run.EnsureAccessToken();
}

Status RenewAccessToken(ClientContext& ctx) {
  Run run{.ctx = ctx};
  return run.Exchange();
}

namespace {

// Writes each page as it comes, as the format allows (AnswerWriter::ListingPage).
class WrittenPages final : public PageSink {
 public:
  explicit WrittenPages(AnswerWriter& writer) : writer_(writer) {}
  [[nodiscard]] Status Page(const JsonTokens& page, const PageList& list) override {
    written_ = writer_.ListingPage(page, AnswerList{.open = list.open, .end = list.close + 1});
    return written_;
  }
  // The failed write that stopped the paging, if one did.
  const Status& written() const { return written_; }

 private:
  AnswerWriter& writer_;
  Status written_ = Success();
};

}  // namespace

Status APIGetAllPages(ClientContext& ctx, const std::string& path, const QueryMap& query,
                      const Paging& paging) {
  const PageFetch fetch = [&ctx](const std::string& url) { return APIGetAnswer(ctx, url); };
  const std::string address = ctx.api.ApiHost + path;
  Status status = Success();
  if (ctx.output.format == OutputFormat::kPretty) {
    // The printer shows one document: the first page's, its list holding every item.
    GatheredPages pages;
    status = GetPages(fetch, address, query, paging, pages);
    if (status) {
      std::string whole = pages.Take();
      status = printAnswer(ctx, whole, nullptr, false);
    }
  } else {
    ctx.out.clear();
    AnswerWriter writer(ctx.output, ctx.out);
    WrittenPages pages(writer);
    status = GetPages(fetch, address, query, paging, pages);
    if (!pages.written()) {
      status = writeFailure(pages.written());
    } else if (status) {
      status = writeFailure(writer.Finish());
    }
  }
  ctx.out.flush();
  return status;
}

}  // namespace sn
