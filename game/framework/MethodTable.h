#pragma once
// The one form in which a controller names the methods its view (buttons, clip events) may call:
// a table of names and methods,
//     Handlers(this, {{"OnClickStart", &TitleManager::OnClickStart}, {"Hide", &TitleManager::Hide}});
// where a static function serves as well as a method.
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

template <class Self> struct Method {
    Method(void (Self::*m)()) : member(m) {}  // NOLINT: tables are written with plain method names
    Method(void (*f)()) : plain(f) {}         // NOLINT
    void (Self::*member)() = nullptr;
    void (*plain)() = nullptr;
};

template <class Self> using MethodTable = std::initializer_list<std::pair<const char*, Method<Self>>>;

// Hands add each name with a call of its method on self.
template <class Self, class Add>
void BindMethods(Self* self, MethodTable<std::type_identity_t<Self>> table, Add&& add) {
    for (const auto& [name, method] : table) {
        if (method.member)
            add(name, std::function<void()>([self, m = method.member] { (self->*m)(); }));
        else
            add(name, std::function<void()>(method.plain));
    }
}
