/*
 * Implements data-driven leaf commands: flag constructors and modifiers, a value store, and a
 * planner that turns a record plus its values into help or an ApiCall. NewLeafCommand declares a
 * record's flags on a cli command. At run time its handler fills LeafValues, asks PlanLeaf for a
 * plan, adds paging for --all, and hands the call to the sender.
 */
#include "cmd/leaf.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "cmd/usage_examples.h"

namespace sn {

// Each modifier can be called only on an rvalue, so it changes the temporary it is chained on and
// moves it out instead of copying.
LeafFlag LeafFlag::Default(std::string value) && {
  default_value = std::move(value);
  return std::move(*this);
}

LeafFlag LeafFlag::Allowed(std::vector<std::string> values) && {
  allowed = std::move(values);
  return std::move(*this);
}

LeafFlag LeafFlag::Required() && {
  required = true;
  return std::move(*this);
}

LeafFlag LeafFlag::HelpIfEmpty() && {
  help = HelpRule::kIfEmpty;
  return std::move(*this);
}

LeafFlag LeafFlag::HelpUnlessAnyGiven() && {
  help = HelpRule::kUnlessAnyGiven;
  return std::move(*this);
}

LeafFlag LeafFlag::As(std::string wire_name) && {
  wire = std::move(wire_name);
  return std::move(*this);
}

LeafFlag LeafFlag::AlsoQuery(std::string wire_name) && {
  also_query = std::move(wire_name);
  return std::move(*this);
}

LeafFlag LeafFlag::UsageSuffix(std::string_view suffix) && {
  usage += suffix;
  return std::move(*this);
}

// wire is copied from name before the initializer list moves name away. Taking it afterwards would
// read a moved-from string.
LeafFlag Query(std::string name, std::string usage) {
  std::string wire = name;
  return {.name = std::move(name),
          .usage = std::move(usage),
          .role = Role::kQuery,
          .wire = std::move(wire)};
}

LeafFlag Path(std::string name, std::string placeholder, std::string usage) {
  return {.name = std::move(name),
          .usage = std::move(usage),
          .role = Role::kPath,
          .wire = std::move(placeholder)};
}

LeafFlag List(std::string name, std::string wire_name, std::string usage) {
  return {.name = std::move(name),
          .usage = std::move(usage),
          .role = Role::kList,
          .wire = std::move(wire_name)};
}

LeafFlag Unsent(std::string name, std::string reason, std::string usage) {
  return {.name = std::move(name),
          .usage = std::move(usage),
          .role = Role::kUnsent,
          .wire = std::move(reason)};
}

LeafFlag ForHook(std::string name, std::string usage) {
  return {.name = std::move(name), .usage = std::move(usage), .role = Role::kHook};
}

// A later Set for the same name replaces the value. A name once marked changed stays marked, even
// if it is set again with changed false.
void LeafValues::Set(std::string_view name, std::string value, bool changed) {
  values_.insert_or_assign(std::string(name), std::move(value));
  if (changed) changed_.emplace(name);
}

const std::string& LeafValues::operator[](std::string_view name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) throw std::out_of_range("no flag named " + std::string(name));
  return found->second;
}

bool LeafValues::Changed(std::string_view name) const { return changed_.contains(name); }

namespace {

// The list-flag rule: split at every ",", keep empty pieces, send only when
// the first piece is not empty.
void AddList(QueryMap& query, const std::string& key, const std::string& value) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    pieces.push_back(value.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Only the first piece decides. "1,,3" sends {"1", "", "3"}, while "" or ",2" sends nothing at
  // all. pieces always holds at least one element, so front() is valid.
  if (!pieces.front().empty()) query[key] = std::move(pieces);
}

// The paging of a planned call from its offset and limit parameters; none
// when the record has no offset flag.
std::optional<Paging> PagingOf(const LeafRecord& record, const ApiCall& call) {
  const auto offset = std::find_if(record.flags.begin(), record.flags.end(),
                                   [](const LeafFlag& flag) { return flag.name == "offset"; });
  // Only a query-role flag literally named offset enables paging. Its wire name is recorded as
  // offset_parameter.
  if (offset == record.flags.end() || offset->role != Role::kQuery) return std::nullopt;
  Paging paging{.offset_parameter = offset->wire};
  auto number = [&call](const std::string& key) -> std::optional<long long> {
    const auto found = call.query.find(key);
    if (found == call.query.end()) return std::nullopt;
    const std::string* text = std::get_if<std::string>(&found->second);
    long long value = 0;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc{}) {
      return std::nullopt;
    }
    return value;
  };
  // Example: a query with offset "20" and limit "10" gives first_offset 20 and limit 10. A
  // missing, list-valued or non-numeric offset starts at 0, and a missing limit stays empty. The
  // limit is always looked up under the literal key limit.
  paging.first_offset = number(offset->wire).value_or(0);
  paging.limit = number("limit");
  return paging;
}

}  // namespace

bool WantsHelp(const LeafRecord& record, const LeafValues& values, const cli::Args& args) {
  // Any positional argument skips the help rule entirely, even if required values are empty.
  if (!args.empty()) return false;
  bool has_alternatives = false;
  bool any_alternative_given = false;
  for (const LeafFlag& flag : record.flags) {
    const bool empty = values[flag.name].empty();
    if (flag.help == HelpRule::kIfEmpty && empty) return true;
    if (flag.help == HelpRule::kUnlessAnyGiven) {
      has_alternatives = true;
      any_alternative_given = any_alternative_given || !empty;
    }
  }
  // Example: with two kUnlessAnyGiven flags both empty, help is shown; if either has a value, the
  // call is built. A record with no such flags makes this final test false.
  return has_alternatives && !any_alternative_given;
}

ApiCall BuildCall(const LeafRecord& record, const LeafValues& values) {
  PathValues placeholders;
  ApiCall call;
  for (const LeafFlag& flag : record.flags) {
    const std::string& value = values[flag.name];
    switch (flag.role) {
      case Role::kPath:
        placeholders.emplace_back(flag.wire, value);
        if (!flag.also_query.empty() && !value.empty()) call.query[flag.also_query] = value;
        break;
      case Role::kQuery:
        if (!value.empty()) call.query[flag.wire] = value;
        break;
      case Role::kList:
        AddList(call.query, flag.wire, value);
        break;
      case Role::kUnsent:
      case Role::kHook:
        break;
    }
  }
  // Fixed placeholders follow the flag placeholders. Fixed query parameters are assigned last, so
  // they override any flag sent under the same key.
  placeholders.insert(placeholders.end(), record.fixed_path.begin(), record.fixed_path.end());
  for (const auto& [key, value] : record.fixed_query) call.query[key] = value;
  call.path = FillPath(record.endpoint.path, placeholders);
  return call;
}

Plan PlanLeaf(const LeafRecord& record, const LeafValues& values, const cli::Args& args) {
  // A hook replaces both the help rule and BuildCall. It receives its own copy of the values,
  // which it may adjust.
  if (record.hook) return record.hook(record, values, args);
  if (WantsHelp(record, values, args)) return ShowHelp{};
  return BuildCall(record, values);
}

cli::Command NewLeafCommand(LeafRecord record, const CallSender& send) {
  cli::Command cmd{.use = record.use,
                   .short_help = record.short_help,
                   .long_help = record.long_help,
                   .example = record.example};
  cmd.flags.set_sort(record.sort_flags);
  for (const LeafFlag& flag : record.flags) {
    cli::Flag& added = cmd.flags.AddText(flag.name, flag.default_value, flag.usage);
    added.required = flag.required;
    added.allowed = flag.allowed;
    // Flags with an allowed list show that list. The others get examples taken from their usage
    // text.
    if (flag.allowed.empty()) added.examples = ExamplesInUsage(flag.usage);
    added.list = flag.role == Role::kList;
  }
  cmd.flags
      .AddBool(std::string(kAllPagesFlag), false,
               "Fetch every page, from the offset given on, and show them as one answer")
      .hidden = true;
  cmd.run = [record = std::move(record), send](const cli::Invocation& inv) {
    LeafValues values;
    for (const LeafFlag& flag : record.flags) {
      const std::string* text = inv.flags.Text(flag.name);
      // Every declared flag gets a value, falling back to default_value when the parser has no
      // text, so later LeafValues lookups of declared names never throw.
      values.Set(flag.name, text ? *text : flag.default_value, inv.flags.Changed(flag.name));
    }
    const Plan plan = PlanLeaf(record, values, inv.args);
    if (std::holds_alternative<ShowHelp>(plan)) return cli::Outcome::Help();
    ApiCall call = std::get<ApiCall>(plan);
    if (inv.flags.Bool(kAllPagesFlag).value_or(false)) {
      call.pages = PagingOf(record, call);
      // A record without a query-role offset flag cannot page. In that case --all fails with the
      // command path in the message instead of sending.
      if (!call.pages) {
        return cli::Outcome::Failed(
            "--all fetches every page of a command with an --offset "
            "flag, and \"" +
            inv.chain.Path() + "\" has none");
      }
    }
    return send(call, inv);
  };
  return cmd;
}

std::string DocSentence(std::string_view anchor, std::string_view lead) {
  std::string text(lead);
  // A lead sentence is separated from the link sentence by a blank line. With no lead, the text
  // starts with the link sentence itself.
  if (!text.empty()) text += "\n\n";
  text += "Full API endpoint documentation at ";
  text += kApiDocUrl;
  text += anchor;
  return text;
}

}  // namespace sn
