#pragma once
// Hunspell through its C interface, opened when the first text is checked, not at the
// program's start.
#include <QString>
#include <hunspell/hunspell.h>

struct FunkcjeHunspell {
    decltype(&::Hunspell_create) Hunspell_create = nullptr;
    decltype(&::Hunspell_destroy) Hunspell_destroy = nullptr;
    decltype(&::Hunspell_get_dic_encoding) Hunspell_get_dic_encoding = nullptr;
    decltype(&::Hunspell_spell) Hunspell_spell = nullptr;
    decltype(&::Hunspell_suggest) Hunspell_suggest = nullptr;
    decltype(&::Hunspell_free_list) Hunspell_free_list = nullptr;
};

// The functions, or nullptr with the Polish reason in *blad when the library is missing.
const FunkcjeHunspell* BibliotekaHunspell(QString* blad = nullptr);
