// omnirule's memory budget. All rules up to a length can outgrow any machine (a table of 500 examples
// with rules of five conditions needs tens of gigabytes), and a program that grows until the kernel
// kills it takes the machine down with it and reports nothing. omnirule therefore keeps its heap
// within a budget and, when the budget runs out, ends as out of memory.
//
// The budget is set by the environment variable TESSEL_OMNIRULE_MEMORY, which leaves the program's
// command line as it is: a number of bytes, optionally followed by K, M, G or T (powers of 1024), or
// a share of the physical memory in per cent ("50%"); 0 means no budget. Unset or empty, the budget
// is three quarters of the physical memory (or of the memory the process's control group may use,
// when that is less).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::omnirule {

inline constexpr const char* kMemoryBudgetVariable = "TESSEL_OMNIRULE_MEMORY";

// The memory this process may use: the physical memory, or the control group's limit when smaller.
size_t usableMemory();

// The default budget: three quarters of usableMemory().
size_t defaultMemoryBudget(size_t usable);

// A budget setting read against the given usable memory; nullopt when the text is no setting.
// 0 stands for no budget.
std::optional<size_t> parseMemoryBudget(std::string_view text, size_t usable);

// The budget from the environment (the default when the variable is unset or empty); false, with
// a message, when the variable holds no setting.
bool memoryBudgetFromEnvironment(size_t& budget, std::string& error);

// Makes every later allocation of the program fail with std::bad_alloc once the heap would grow
// beyond the budget (0: none). Only in a program linked with heap_budget.cpp.
void setHeapBudget(size_t bytes);

}  // namespace tessel::omnirule
