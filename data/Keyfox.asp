
                 Thank you for training with Keyfox 4.0

Keyfox is a Morse code trainer. It sends letters, digits, punctuation,
procedure signals and words at the speed, tone and spacing you choose,
scores what you copy and keeps your results, so that you can watch your
progress lesson by lesson.

Keyfox is free software, released under the MIT licence: you may use,
copy, change and share it freely. The full guide is in Keyfox.doc.

If something did not work as it should, please report it on the
project's issue tracker.

Practise a little every day. 73 and good copy!
