\version "2.24.0"
% Game track 0, "新たなる決意" (music/track02.ogg): the title theme.
% D major, 4/4, crotchet = 96. Trumpet over horns, trombones and strings, with timpani.
% Form: intro (a horn call over a timpani roll, from silence) – A – A' – B (B minor) – A' –
% coda, which falls back to the opening's pedal D and dies away so that the loop begins again.

% Every part opens on a crotchet rest, so that the track starts from silence.
global = { \key d \major \time 4/4 \tempo 4 = 96 \partial 4 r4 }

trumpet = \relative c'' {
  R1*4
  % A
  d4.\mf a8 d4 e | fis2. e8 d | e4. b8 e4 fis | g2 fis4 e |
  d4. a8 b4 cis | d4 e fis a | g4. fis8 e4 d | e1 |
  % A'
  d4.\f a8 d4 e | fis2. e8 d | e4. b8 e4 fis | g2 fis4 e |
  d4. a8 b4 cis | d4 fis a b | a4. g8 fis4 e | d1 |
  % B: the strings sing, the trumpet answers
  R1*2 | r2 e4\mp fis | e2. r4 | R1*2 | r2 a4\mf g | fis2( e) |
  % A' again, full
  d4.\f a8 d4 e | fis2. e8 d | e4. b8 e4 fis | g2 fis4 e |
  d4. a8 b4 cis | d4 fis a b | a4. g8 fis4 e | d1 |
  % coda
  R1*4 | R1
}

horns = \relative c'' {
  r2 a8\p\< a a4 | d2.\mf r4 | r2 a8 a a4 | e'2. r4 |
  % A
  a,1\mp | b1 | b1 | b2 cis | a1 | fis2 a | b2 cis | cis1 |
  % A'
  a1\mf | b1 | b2 g | b2 a | a1 | b2 d | d2 cis | a1 |
  % B
  fis1\mp | g1 | a1 | a1 | fis2 b | b1 | a2 a | a1 |
  % A' again
  a1\f | b1 | b2 g | b2 a | a1 | b2 d | d2 cis | a1 |
  % coda: the call once more, softer
  r2 a8\mp a a4 | d2. r4 | r2 a8\p a a4 | d1\pp | R1
}

trombones = \relative c {
  R1*4
  R1*8
  % A'
  fis1\mf | fis1 | g1 | d2 e | fis1 | fis2 fis | fis2 e | fis1 |
  R1*8
  fis1\f | fis1 | g1 | d2 e | fis1 | fis2 fis | fis2 e | fis1 |
  fis1\mp | d1\p | R1*2 | R1
}

strings = \chordmode {
  d1:5\pp\< d1:5 g1/d d1:5\mp
  % A
  d1 b:m e:m g2 a | d1 b:m g2 a a1 |
  d1\mf b:m e:m g2 a | d1 b:m d2/a a | d1 |
  % B
  b1:m\mf g a a:sus4 | b:m g d2/a a a1:7 |
  d1\f b:m e:m g2 a | d1 b:m d2/a a | d1 |
  % coda
  d1\mp g/d d1\p\> d1\pp R1
}

bass = \relative c {
  d1\pp\< | d | d | d\mp |
  d1 | b | e | g2 a | d,1 | b | g2 a | a1 |
  d1\mf | b | e | g2 a | d,1 | b | a2 a | d1 |
  b1 | g | a | a | b | g | a2 a | a1 |
  d1\f | b | e | g2 a | d,1 | b | a2 a | d1 |
  d1\mp | d | d\p | d\pp | R1
}

timpani = \relative c {
  \repeat tremolo 16 d16\pp\< | \repeat tremolo 16 d16 | \repeat tremolo 16 a16 | d4\mf r r2 |
  R1*8
  d4\f r r2 | R1*6 | a4 a8 a d4 r |
  R1*7 | a4\mf a8 a a4 a |
  d4\f r r2 | R1*6 | a4 a8 a d4 r |
  \repeat tremolo 16 d16\p | R1 | \repeat tremolo 16 d16\pp\> | R1\! | R1
}

\score {
  <<
    \new Staff \with { midiInstrument = "trumpet" } { \global \trumpet }
    \new Staff \with { midiInstrument = "french horn" } { \global \horns }
    \new Staff \with { midiInstrument = "trombone" } { \clef bass \global \trombones }
    \new Staff \with { midiInstrument = "string ensemble 1" midiMaximumVolume = #0.7 } { \global \strings }
    \new Staff \with { midiInstrument = "contrabass" } { \clef bass \global \bass }
    \new Staff \with { midiInstrument = "timpani" } { \clef bass \global \timpani }
  >>
  \midi { }
}
