#pragma once
// Settings of hot update.

#include "engine/base/limit_setting.h"

namespace hollin::update {

struct HotUpdateSettings {
    /// Seconds without a received byte (or without a connection) after which a transfer of hot
    /// update fails and, like any transfer error, is retried 10 seconds later. Without it a server
    /// that accepts a request and then says nothing would hold its download, and with it the whole
    /// update, for ever. 30 s rides out what a working mobile link does (a hand-over between cells, a
    /// server slow to start a large response) and still notices a dead one within a minute; a
    /// transfer that keeps receiving, however slowly, is never cut. The transfer library averages
    /// the speed over a few seconds, so a stall that follows a burst of bytes is noticed up to about
    /// 5 s later.
    static inline engine::LimitSetting<int> stall_seconds{30, engine::ProcessState::Stage::Host};
};

}  // namespace hollin::update
