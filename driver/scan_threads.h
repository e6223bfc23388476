// How many threads read the log: the TLZ_THREADS environment variable, or what pays on the machine.
#pragma once

#include <cstdint>

#include "tally/log_scanner.h"

// The most that TLZ_THREADS may ask for.
inline constexpr unsigned SCAN_THREADS_AT_MOST = 64;

// What a run's default threads are weighed against: a run's peak memory is about
// RUN_MEMORY_BASE plus SCAN_THREAD_MEMORY a thread (its tables and its read buffer, measured
// on the 1 GiB benchmark log), and stays within RUN_MEMORY_BUDGET at the default count.
inline constexpr std::uint64_t RUN_MEMORY_BUDGET = 16 * 1024 * 1024;
inline constexpr std::uint64_t RUN_MEMORY_BASE = 4 * 1024 * 1024;
inline constexpr std::uint64_t SCAN_THREAD_MEMORY = 1536 * 1024;

// The memory a run may plan for: RUN_MEMORY_BUDGET, or the free memory when less is free (0 when
// the system tells none).
std::uint64_t runMemoryBudget(std::uint64_t freeMemory);

// The default threads: as many as the processors, as the memory budget holds at
// SCAN_THREAD_MEMORY a thread over RUN_MEMORY_BASE, and as the log has stretches of
// minStretchBytes (logBytes 0 for a log that is not read in stretches, as a pipe; DOS_SIZE_UNKNOWN
// where the size is not known yet), whichever is fewest, and at least 1. More threads keep paying on a long log up to the processors at hand; a
// stretch shorter than minStretchBytes costs more to start and add than it saves.
unsigned defaultScanThreads(unsigned processors, std::uint64_t memoryBudget, std::uint64_t logBytes,
                            std::uint64_t minStretchBytes = ScanPlan{}.minStretchBytes);

// The default threads on this machine for a log of logBytes: its processors (platform/
// system_info.h) and runMemoryBudget of its free memory.
unsigned machineScanThreads(std::uint64_t logBytes);

// The scan plan for a TLZ_THREADS value (nullptr when it is not set) and the default threads: a
// whole number from 1 to SCAN_THREADS_AT_MOST is taken as it is (1 reads in one pass); anything
// else gives the default. Its splits are those that memoryBudget holds (scanSplitsWithin).
ScanPlan scanPlanFor(const char* threadsVariable, unsigned defaultThreads, std::uint64_t memoryBudget = 0);

// The splits of stretches that a scan in `threads` threads may make: a thread that has read its
// stretch takes over half of what another has still to read, into tables of its own. As many as
// memoryBudget holds at SPLIT_MEMORY each (and MAPPED_SPLIT_EXTRA more where the threads map the
// log) beyond the threads' own memory over RUN_MEMORY_BASE, and at most one a thread; none in one
// thread.
unsigned scanSplitsWithin(unsigned threads, std::uint64_t memoryBudget);

// Two threads map the log (tally/parallel_scan.cc) and hold a window of it where a thread that
// reads into a buffer holds the buffer: this much more than SCAN_THREAD_MEMORY each (a run of
// two peaks at about 14 MiB). A stretch split off holds a set of tables until it is added.
inline constexpr unsigned MAPPING_THREADS = 2;
inline constexpr std::uint64_t MAPPING_THREAD_EXTRA = 3584 * 1024;
inline constexpr std::uint64_t SPLIT_MEMORY = 1280 * 1024;
// A split where the threads map the log holds more than its tables: two-processor runs of the
// 1 GiB benchmark log peaked up to 3.1 MiB above the same runs without splits (14.4 MiB), where a
// split by threads that read into buffers held some 1.2 MiB.
inline constexpr std::uint64_t MAPPED_SPLIT_EXTRA = 1920 * 1024;

// The memory budget of a run on this machine: runMemoryBudget of its free memory.
std::uint64_t machineMemoryBudget();
