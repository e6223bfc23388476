#!/bin/sh
# Where a tlz run spends its time, by stage: samples of perf (cpu-clock, every thread) summed by the
# stage their function belongs to, as processor time, and the run's wall time split at the moment
# the last thread of the scan ends. Run by hand from the source tree:
#
#   bench/stage_profile.sh TLZ LOG REPORT
#
# TLZ is a tlz with its profile beside it (bench/bench.sh leaves two in /tmp/tlz-bench); the
# environment passes on, so TLZ_THREADS=1 profiles the run in one thread.
set -eu
tlz=$1
log=$2
report=$3
data=$(mktemp)
trap 'rm -f "$data" "$data.txt"' EXIT
rate=10000
perf record -q -e cpu-clock -F "$rate" -o "$data" "$tlz" "$log" "$report" >/dev/null 2>&1
perf script -i "$data" -F tid,time,ip,sym 2>/dev/null >"$data.txt"

awk -v rate="$rate" '
function stage(symbol) {
  if (symbol ~ /copy_to_iter|copy_page_to_iter/) return "getting the bytes (mapping windows, or copying them)"
  if (symbol ~ /scanRecords/) return "reading, parsing and counting records (the scan loop, all inline)"
  if (symbol ~ /passOverWords|indexWords|SkipLines|skipNonHeader|lineFeedsBetween|nextStop|lastLineStart|memchr|buildIndex/) return "passing over body lines (line index, Ctrl-Z search)"
  if (symbol ~ /readRecord|ReadPiece|pieceText|pieceStartsWith|lineText|findLineEnd/) return "reading record lines"
  if (symbol ~ /parse|Directive|scanf/) return "parsing record lines"
  if (symbol ~ /scanStretch|scanLog|idNoFromId|countMessage|keepForRescan|addKept|keepPlace|recordNames|noteHazard/) return "member IDs and counting"
  if (symbol ~ /mergeStretchTables|merge[A-Z]/) return "adding the stretches"
  if (symbol ~ /exchange|rotate|rankKeys|introsort|insertion_sort|sortBy|orderBy/) return "sorts"
  if (symbol ~ /memmove|memcpy|memset/) return "copying and clearing memory (tables, report rows)"
  if (symbol ~ /^put|report|Report|printf|vfprintf|xsputn|strchrnul|strlen|percent|Board|board|nearbyint|printf_fp|write|folio|ext4|block_|mpage|copy_/) return "report (formatting and writing)"
  if (symbol ~ /^[a-z_]*(mmap|munmap|page|pte|pmd|tlb|vma|populate|filemap|rmap|unmap|flush|lru|zap|fault)/ || symbol ~ /get_user_pages|follow_page|next_uptodate|smp_call|send_ipi|spin|rwsem|lock/) return "getting the bytes (mapping windows, or copying them)"
  return "the rest (start, threads, profile, system)"
}
{
  tid = $1; time = $2 + 0; symbol = $4
  for (i = 5; i <= NF; i++) symbol = symbol " " $i
  sub(/^\(anonymous namespace\)::/, "", symbol)
  if (!(tid in first)) { first[tid] = time; order[++threads] = tid }
  last[tid] = time
  s = stage(symbol); samples[s]++; total++
  # Threads that read the log, not those that sort the per-board tables ahead.
  if (s ~ /^(passing|reading|parsing|member)/) scans[tid] = 1
  at[NR] = time; who[NR] = tid; what[NR] = s
}
END {
  main = order[1]; scanEnd = 0
  scanThreads = 1
  for (i = 2; i <= threads; i++) {
    if (!(order[i] in scans)) continue
    scanThreads++
    if (last[order[i]] > scanEnd) scanEnd = last[order[i]]
  }
  printf "| stage | processor time (s) | share |\n|---|---:|---:|\n"
  for (s in samples) printf "| %s | %.3f | %.1f %% |\n", s, samples[s] / rate, 100 * samples[s] / total | "sort -t\\| -k3 -rn"
  close("sort -t\\| -k3 -rn")
  printf "| all threads | %.3f | |\n\n", total / rate
  wall = last[main] - first[main]
  if (scanThreads > 1) {
    printf "wall %.3f s: %d threads scanning for %.3f s, then the main thread for %.3f s:\n", wall, scanThreads, scanEnd - first[main], last[main] - scanEnd
    for (i = 1; i <= NR; i++) if (who[i] == main && at[i] > scanEnd) tail[what[i]]++
    for (s in tail) printf "  %s: %.3f s\n", s, tail[s] / rate
  } else {
    printf "wall %.3f s in one thread\n", wall
  }
}' "$data.txt"
