#pragma once

#include <string>

// A user message of the add-in's string table, thrown by the export and shown by its caller in an
// error box. It passes every guard of the walk unchanged: the elements it leaves get no end tags.
class MessageText {
  public:
    MessageText(int id, std::wstring text) : id(id), text(std::move(text)) {}

    int Id() const { return id; }
    const std::wstring& Text() const { return text; }

  private:
    int id;
    std::wstring text;
};
