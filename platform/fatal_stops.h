// The fatal ends of a run, by name: each message goes to the stream beside it (standard error but
// for the board set's), and the run ends with the status beside it. A stage that cannot go on gives
// one of them as its outcome.
#pragma once

#include "platform/cp932.h"
#include "platform/stop.h"

inline const Stop BAD_PARAMETERS{1, ConsoleStream::Err, &"パラメータに誤りがありました。\n"_con};
// The log's name in brackets follows the message.
inline const Stop LOG_NOT_OPENED{2, ConsoleStream::Err, &"ログファイルが開けません ["_con};
inline const Stop OUTPUT_NOT_OPENED{3, ConsoleStream::Err, &"出力ファイルが開けません。\n"_con};
// The log cannot be read to the end its size gave when it was opened.
inline const Stop SCAN_FAILED{4, ConsoleStream::Err, &"集計に失敗しました。\n"_con};
inline const Stop OUTPUT_FAILED{5, ConsoleStream::Err, &"出力に失敗しました。\n"_con};
// The log cannot be read again, or changed before a board was read from it again.
inline const Stop BOARD_STAGE_FAILED{6, ConsoleStream::Err, &"ボード別集計or出力に失敗しました\n"_con};
inline const Stop NOTHING_COUNTED{7, ConsoleStream::Err, &"条件に合ったメッセージが１つもありませんでした。\n"_con};
// The profile's board set selects no board, so nothing could be counted.
inline const Stop NO_BOARD_SELECTED{10, ConsoleStream::Out, &"集計すべきボードを設定して下さい。\n\n"_con};
// No memory left to copy a handle or a board name, or for a table the run needs.
inline const Stop OUT_OF_MEMORY{42, ConsoleStream::Err, &"\n\nメモリが足りません。"_con};
// No memory for the tally's tables before the log is opened: the message, which says how many
// bytes are missing, is written before the stop.
inline const Stop NO_MEMORY_FOR_TABLES{100, ConsoleStream::Err, nullptr};
