#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/store/user_default.hpp"

namespace game {

// What a read of a key gives while the store holds nothing under it. A string's default is a
// view of a literal, so that the whole table of keys is made at compile time.
template <class T>
using StoredDefault = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

template <class T>
concept StoredType =
    std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>;

// A key of the persisted store: its name byte for byte as stored files and outside tools have
// it, the type of its value, and what a read gives while it is absent.
template <StoredType T>
struct StoredKey {
    using Value = T;
    std::string_view name;
    StoredDefault<T> absent;
};

// One member of a family: a key whose name is put together at run time.
template <StoredType T>
struct BuiltKey {
    using Value = T;
    std::string name;
    StoredDefault<T> absent;
};

// Keys made of a fixed prefix and a name or a number, all of one type and default.
template <StoredType T>
struct StoredFamily {
    using Value = T;
    std::string_view prefix;
    StoredDefault<T> absent;

    BuiltKey<T> with(std::string_view rest) const {
        std::string name(prefix);
        name += rest;
        return {std::move(name), absent};
    }
    template <std::integral N>
    BuiltKey<T> at(N index) const {
        return with(std::to_string(index));
    }
};

template <class K>
typename K::Value read(const K& key) {
    using T = typename K::Value;
    auto& store = eng::UserDefault::instance();
    const std::string name(key.name);
    if constexpr (std::is_same_v<T, bool>) {
        return store.getBool(name, key.absent);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return store.getInt(name, key.absent);
    } else {
        return store.getString(name, std::string(key.absent));
    }
}

template <class K>
void write(const K& key, const typename K::Value& value) {
    using T = typename K::Value;
    auto& store = eng::UserDefault::instance();
    const std::string name(key.name);
    if constexpr (std::is_same_v<T, bool>) {
        store.setBool(name, value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        store.setInt(name, value);
    } else {
        store.setString(name, value);
    }
}

// A key or a family as one row of the table: its name (a family's prefix), its type (the
// alternative its default holds) and its default.
struct StoredKeyRow {
    std::string_view name;
    bool family = false;
    std::variant<bool, int32_t, std::string_view> absent;

    template <class T>
    constexpr StoredKeyRow(const StoredKey<T>& key) : name(key.name), absent(key.absent) {}
    template <class T>
    constexpr StoredKeyRow(const StoredFamily<T>& f)
        : name(f.prefix), family(true), absent(f.absent) {}
};

}  // namespace game
