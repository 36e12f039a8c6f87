// Test helpers of the rule programs: random headers with criteria of every preference, and the class
// unions of a small table with their classical (consistency level 1) approximations by dominance
// cones, laid out as approx writes them.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "infotable/stream_reader.h"
#include "rules/class_union.h"

namespace tessel::test {

// A table as the induction takes it: its header, its examples and its class unions with their
// approximations.
struct UnionTable {
    TableHeader header;
    ExampleList examples;
    UnionList unions;
};

// attributes condition attributes "A0", "A1" ... of the given kind and random preference (gain, cost,
// none or unset; A1 inactive on tables of three or more), then the decision "D" with classes values.
inline TableHeader randomCriteriaHeader(std::mt19937& rng, int attributes, int classes, AttributeKind kind) {
    TableHeader header;
    std::uniform_int_distribution<int> pref(0, 5);
    for (int a = 0; a <= attributes; ++a) {
        Attribute at;
        at.position = a;
        at.name = a == attributes ? "D" : "A" + std::to_string(a);
        if (a == attributes) {
            at.kind = AttributeKind::Qualitative;
            at.decision = true;
            at.preference = Preference::Gain;
            for (int c = 0; c < classes; ++c) at.values.push_back("k" + std::to_string(c));
        } else {
            at.kind = kind;
            int p = pref(rng);
            at.preference = p <= 2 ? Preference::Gain : p <= 3 ? Preference::Cost : p == 4 ? Preference::NoPreference
                                                                                         : Preference::Unset;
            at.active = a != 1 || attributes < 3;
        }
        header.attributes.push_back(at);
    }
    return header;
}

// count examples of a random class each (the last value), with value(class, attribute) for every
// condition attribute; header must outlive the list.
inline ExampleList randomClassExamples(std::mt19937& rng, const TableHeader& header, int count, int classes,
                                       const std::function<double(int, int)>& value) {
    ExampleList list;
    const int attributes = static_cast<int>(header.attributes.size()) - 1;
    std::uniform_int_distribution<int> cls(0, classes - 1);
    for (int x = 0; x < count; ++x) {
        Example e;
        e.position = x;
        const int c = cls(rng);
        for (int a = 0; a < attributes; ++a) e.values.push_back(ExampleValue{value(c, a), 0});
        e.values.push_back(ExampleValue{static_cast<double>(c), 0});
        list.examples.push_back(e);
    }
    list.header = &header;
    return list;
}

// The decision attribute at decisionPosition holds the class index 0 .. classes - 1 (worst first).
// Returns the "at most" unions of classes 0 .. classes - 2, then the "at least" unions of classes
// 1 .. classes - 1, named "K<class>"; classIndex (when given) receives each union's class.
inline UnionList dominanceUnions(const TableHeader& header, const ExampleList& examples, int decisionPosition,
                                 int classes, std::vector<int>* classIndex = nullptr) {
    const int n = static_cast<int>(examples.examples.size());
    auto value = [&](int x, int a) {
        return examples.examples[static_cast<size_t>(x)].values[static_cast<size_t>(a)].number;
    };
    auto dominates = [&](int x, int y) {
        for (const Attribute& a : header.attributes) {
            if (!a.isCondition()) continue;
            double vx = value(x, a.position), vy = value(y, a.position);
            if (a.preference == Preference::Gain && vx < vy) return false;
            if (a.preference == Preference::Cost && vx > vy) return false;
            if ((a.preference == Preference::NoPreference || a.preference == Preference::Unset) && vx != vy) return false;
        }
        return true;
    };
    auto cl = [&](int x) { return static_cast<int>(value(x, decisionPosition)); };
    UnionList unions;
    for (int dir : {1, 0}) {
        for (int k = dir == 1 ? 0 : 1; dir == 1 ? k < classes - 1 : k < classes; ++k) {
            ClassUnion u;
            u.direction = dir == 0 ? UnionDirection::Upward : UnionDirection::Downward;
            u.name = "K" + std::to_string(k);
            auto in = [&](int x) { return dir == 0 ? cl(x) >= k : cl(x) <= k; };
            for (int x = 0; x < n; ++x)
                if (in(x)) u.members.push_back(x);
            for (int x = 0; x < n; ++x) {
                bool lower = in(x), upper = false;
                for (int y = 0; y < n; ++y) {
                    if ((dir == 0 ? dominates(y, x) : dominates(x, y)) && !in(y)) lower = false;  // D+(x) or D-(x)
                    if ((dir == 0 ? dominates(x, y) : dominates(y, x)) && in(y)) upper = true;   // in a member's cone
                }
                if (lower) u.lower.push_back(x);
                if (upper) u.upper.push_back(x);
                if (upper && !lower) u.boundary.push_back(x);
            }
            unions.push_back(std::move(u));
            if (classIndex) classIndex->push_back(k);
        }
    }
    return unions;
}

}  // namespace tessel::test
