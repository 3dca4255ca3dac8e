#!/usr/bin/env bash
# Every help topic the program opens must have its anchor in the shipped help page: fails when a
# topic of the table (an enumerator "Name = N," of the topics header) has no id="topic-N" in the page.
set -eu
table="${1:?usage: check_help_topics.sh TOPICS_HEADER HELP_PAGE}"
page="${2:?usage: check_help_topics.sh TOPICS_HEADER HELP_PAGE}"
topics=$( (grep -oE '^[[:space:]]*[A-Za-z]+ = [0-9]+,' "$table" || true) | grep -oE '[0-9]+' | grep -vx '0' | sort -un)
if [ -z "$topics" ]; then
    echo "no help topics found in $table: the pattern of this check no longer matches the table"
    exit 1
fi
missing=""
for topic in $topics; do
    grep -q "id=\"topic-$topic\"" "$page" || missing="$missing $topic"
done
if [ -n "$missing" ]; then
    echo "help topics without an anchor in $page:$missing"
    exit 1
fi
echo "every help topic has its anchor:" $topics
