# What an operator would write instead of tlz: posts and replies per member ID, board and hour of
# the messages in a log, for the benchmark to set beside it (bench/bench.sh). Every record counts;
# there is no period and no board set.
#
#   Message  #12 is from: ZRV00151 handle
#   Time: 96/05/12 23:45:10 Section 3: board name
#   Subj: Re: subject
/^Message  #/ { id = $5; state = 1; next }
state == 1 && /^Time:/ {
  split($3, clock, ":"); hour = clock[1] + 0
  board = $5; sub(/:.*/, "", board)
  state = 2; next
}
state == 2 {
  reply = /^Subj: Re:/
  posts[id]++; boardPosts[board]++; hourPosts[hour]++
  if (reply) { replies[id]++; boardReplies[board]++; hourReplies[hour]++ }
  state = 0; next
}
{ state = 0 }
END {
  for (id in posts) printf "id %s %d %d\n", id, posts[id], replies[id]
  for (board in boardPosts) printf "board %s %d %d\n", board, boardPosts[board], boardReplies[board]
  for (hour in hourPosts) printf "hour %d %d %d\n", hour, hourPosts[hour], hourReplies[hour]
}
