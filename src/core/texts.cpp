/*
 * Turns a text id into its spelled name, and a language into its text set and code or back from a
 * code.
 */
#include "core/texts.hpp"

namespace zorka {
namespace {

// Expanded from the same list as TextId, so each name sits at its id's value.
constexpr std::array<std::string_view, kTextCount> kIdNames = {
#define ZORKA_TEXT_NAME(name) #name,
    ZORKA_TEXT_IDS(ZORKA_TEXT_NAME)
#undef ZORKA_TEXT_NAME
};

}  // namespace

std::string_view text_id_name(TextId id) { return kIdNames.at(static_cast<std::size_t>(id)); }

const TextSet& text_set(Language language) { return language == Language::en ? english_texts : japanese_texts; }

std::optional<Language> language_from_code(std::string_view code) {
  if (code == japanese_texts.code()) return Language::ja;
  if (code == english_texts.code()) return Language::en;
  return std::nullopt;
}

std::string_view language_code(Language language) { return text_set(language).code(); }

}  // namespace zorka
