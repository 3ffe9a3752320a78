#pragma once
// Just enough of an HTML reader to check figures on a generated page: elements found by
// tag, id, class or attribute, with their attributes and their text (tags dropped,
// character references decoded). It reads well-formed pages of the kind the program
// writes, not the web at large.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace keyfox::testing {

inline std::string DecodeHtmlText(std::string_view text) {
  static const std::map<std::string, std::string, std::less<>> kNamed{
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"#39", "'"}, {"apos", "'"}};
  std::string decoded;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto end = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
    if (end != std::string_view::npos) {
      const auto found = kNamed.find(text.substr(at + 1, end - at - 1));
      if (found != kNamed.end()) {
        decoded += found->second;
        at = end;
        continue;
      }
    }
    decoded += text[at];
  }
  return decoded;
}

struct HtmlElement {
  std::string tag;
  std::map<std::string, std::string> attributes;  // values decoded
  std::string inner;                              // the raw HTML between the start and end tags

  std::string Attribute(const std::string& name) const {
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::string() : found->second;
  }
  bool HasClass(std::string_view wanted) const {
    std::istringstream classes(Attribute("class"));
    for (std::string name; classes >> name;) {
      if (name == wanted) return true;
    }
    return false;
  }
  // The text inside, without tags, references decoded, runs of white space as one blank.
  std::string Text() const {
    std::string raw;
    bool inTag = false;
    for (const char ch : inner) {
      if (ch == '<') inTag = true;
      if (!inTag) raw += ch;
      if (ch == '>') inTag = false;
    }
    std::string text;
    for (const char ch : DecodeHtmlText(raw)) {
      const bool blank = std::isspace(static_cast<unsigned char>(ch)) != 0;
      if (blank && (text.empty() || text.back() == ' ')) continue;
      text += blank ? ' ' : ch;
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

class HtmlPage {
 public:
  explicit HtmlPage(std::string html) : html_(std::move(html)) {}

  // Every element, in page order, for which the test holds.
  std::vector<HtmlElement> Find(const std::function<bool(const HtmlElement&)>& test) const {
    std::vector<HtmlElement> found;
    for (std::size_t at = html_.find('<'); at != std::string::npos; at = html_.find('<', at + 1)) {
      auto element = StartTagAt(at);
      if (element && test(*element)) found.push_back(std::move(*element));
    }
    return found;
  }
  std::vector<HtmlElement> WithTag(std::string_view tag) const {
    return Find([tag](const HtmlElement& e) { return e.tag == tag; });
  }
  std::vector<HtmlElement> WithClass(std::string_view name) const {
    return Find([name](const HtmlElement& e) { return e.HasClass(name); });
  }
  std::optional<HtmlElement> WithId(std::string_view id) const {
    auto found = Find([id](const HtmlElement& e) { return e.Attribute("id") == id; });
    if (found.empty()) return std::nullopt;
    return found.front();
  }

 private:
  static bool IsVoid(std::string_view tag) {
    return tag == "meta" || tag == "br" || tag == "img" || tag == "link" || tag == "input" ||
           tag == "hr";
  }

  // The element whose start tag begins at the position, if one does.
  std::optional<HtmlElement> StartTagAt(std::size_t at) const {
    std::size_t pos = at + 1;
    if (pos >= html_.size() || !std::isalpha(static_cast<unsigned char>(html_[pos])))
      return std::nullopt;
    HtmlElement element;
    while (pos < html_.size() &&
           (std::isalnum(static_cast<unsigned char>(html_[pos])) || html_[pos] == '-')) {
      element.tag += html_[pos++];
    }
    bool selfClosing = false;
    while (pos < html_.size() && html_[pos] != '>') {
      const char ch = html_[pos];
      if (std::isspace(static_cast<unsigned char>(ch))) {
        ++pos;
      } else if (ch == '/') {
        selfClosing = true;
        ++pos;
      } else {
        std::string name;
        while (pos < html_.size() && html_[pos] != '=' && html_[pos] != '>' && html_[pos] != '/' &&
               !std::isspace(static_cast<unsigned char>(html_[pos]))) {
          name += html_[pos++];
        }
        std::string value;
        if (pos < html_.size() && html_[pos] == '=') {
          const char quote = html_[++pos];
          const std::size_t end = html_.find(quote, pos + 1);
          value = DecodeHtmlText(std::string_view(html_).substr(pos + 1, end - pos - 1));
          pos = end + 1;
        }
        element.attributes[name] = value;
      }
    }
    const std::size_t contentStart = pos + 1;
    if (selfClosing || IsVoid(element.tag)) return element;
    // The matching end tag: the same tag opened inside must be closed first.
    const std::string open = "<" + element.tag;
    const std::string close = "</" + element.tag + ">";
    int depth = 1;
    std::size_t scan = contentStart;
    while (depth > 0) {
      const std::size_t nextClose = html_.find(close, scan);
      if (nextClose == std::string::npos) return std::nullopt;
      std::size_t nextOpen = html_.find(open, scan);
      while (nextOpen != std::string::npos && nextOpen < nextClose) {
        const char after = html_[nextOpen + open.size()];
        const std::size_t tagEnd = html_.find('>', nextOpen);
        if ((after == ' ' || after == '>') && html_[tagEnd - 1] != '/') ++depth;
        nextOpen = html_.find(open, nextOpen + 1);
      }
      --depth;
      if (depth == 0) {
        element.inner = html_.substr(contentStart, nextClose - contentStart);
        return element;
      }
      scan = nextClose + close.size();
    }
    return std::nullopt;
  }

  std::string html_;
};

}  // namespace keyfox::testing
