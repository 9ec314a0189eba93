#pragma once

#include <string>

namespace inventor {

enum class TransactionState { Open, Ended, Aborted };

// A transaction the add-in started, with how it ended.
struct TransactionRecord {
    std::wstring document;
    std::wstring name;
    TransactionState state = TransactionState::Open;
};

}  // namespace inventor
