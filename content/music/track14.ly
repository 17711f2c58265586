\version "2.24.0"
% Game track 12, "新たなる決意２" (music/track14.ogg): the title theme transformed, for the ending.
% F major (the title's theme a minor third higher), 4/4, crotchet = 72. Piano, French horn, flute,
% slow strings and cello: the fanfare of the title becomes a quiet song.
% Form: intro (piano, from silence) – A (piano) – B (flute over strings) – A' (horn) – coda: the
% theme's first bar on the flute, then the piano's opening chord, fading.
% The parts are written in D, the title's key, and played a minor third higher.

global = { \key d \major \time 4/4 \tempo 4 = 72 \partial 4 r4 }

themeA = \relative c'' {
  d4. a8 d4 e | fis2. e8 d | e4. b8 e4 fis | g2 fis4 e |
  d4. a8 b4 cis | d4 e fis a | g4. fis8 e4 d | e1 |
}
themeAEnd = \relative c' {
  d4. a8 d4 e | fis2. e8 d | e4. b8 e4 fis | g2 fis4 e |
  d4. a8 b4 cis | d4 fis a b | a4. g8 fis4 e | d1 |
}
themeB = \relative c'' {
  b4. cis8 d4 e | fis2 e4 d | cis4. d8 e4 fis | e2. r4 |
  g4. fis8 e4 d | cis4 d e fis | e2 d4 cis | e1 |
}
changesA = \chordmode { d1:maj7 b1:m7 e1:m7 g2 a2:sus4 d1 b1:m7 g2:maj7 a2 a1:sus4 }
changesB = \chordmode { b1:m d1/fis a1 a1 g1 fis1:m a1:7 a1:7 }
changesEnd = \chordmode { d1:maj7 b1:m7 e1:m7 g2 a2:sus4 d1 b1:m7 d2/a a2 d1 }

piano = {
  \chordmode { d2\p d:maj7 b2:m7 a2:sus4 }
  <>\mp \themeA
  \chordmode { b2:m\p b:m d/fis d/fis a a a a g g fis:m fis:m a:7 a:7 a:7 a:7 }
  \chordmode { d2\p d b:m7 b:m7 e:m7 e:m7 g a:sus4 d d b:m7 b:m7 d/a a d d }
  R1*2 | \chordmode { d1:maj7\pp | d1:maj7 } | r2.
}

flute = {
  R1*2
  R1*8
  <>\mp \themeB
  R1*8
  \relative c'' { d4.\p a8 d2 | d1 | R1*2 | r2. }
}

horn = {
  R1*2
  R1*8
  R1*8
  <>\mf \themeAEnd
  R1*4 | r2.
}

strings = {
  R1*2
  <>\pp \changesA
  <>\p \changesB
  <>\mp \changesEnd
  \chordmode { d1:maj7\p g1/d d1:maj7\pp d1 } r2.
}

cello = \relative c {
  R1*2
  d1\p | b | e | g2 a | d,1 | b | g2 a | a1 |
  b1 | fis | a | a | g | fis | a | a |
  d1\mp | b | e | g2 a | d,1 | b | a2 a | d1 |
  d1\p | d | d\pp | d | r2.
}

\score {
  \transpose d f <<
    \new Staff \with { midiInstrument = "acoustic grand" midiMaximumVolume = #0.8 } { \global \piano }
    \new Staff \with { midiInstrument = "flute" } { \global \flute }
    \new Staff \with { midiInstrument = "french horn" } { \global \horn }
    \new Staff \with { midiInstrument = "string ensemble 2" midiMaximumVolume = #0.55 } { \global \strings }
    \new Staff \with { midiInstrument = "cello" midiMaximumVolume = #0.7 } { \clef bass \global \cello }
  >>
  \midi { }
}
